#include <cstdio>
#include <exception>
#include <filesystem>
#include <iostream>

#include <stdlib.h>
#include <sys/stat.h>

#include "app/CommandLine.h"
#include "app/Driver.h"
#include "app/Game.h"
#include "app/Paths.h"
#include "platform/sdl/Memory.h"
#ifdef __EMSCRIPTEN__
#include "platform/web/BrowserLoop.h"
#include "platform/web/PageProbe.h"
#endif

using namespace qm;

namespace {

int Usage(const std::string& error) {
    std::fprintf(stderr, "quillmoor: %s\nTry 'quillmoor --help' for the options.\n", error.c_str());
    return 2;
}

// The folders the game reads and writes, or an explanation of why there are none.
bool ResolveFolders(const CommandLine& line, GameOptions& options, std::string& error) {
    if (line.assetsDir) {
        std::error_code ec;
        options.assetsDir = std::filesystem::absolute(*line.assetsDir, ec).lexically_normal().string();
        if (ec || !std::filesystem::is_directory(options.assetsDir + "/scenes", ec)) {
            error = "--assets " + *line.assetsDir + ": no scenes/ folder there";
            return false;
        }
    } else {
        std::vector<std::string> tried;
        options.assetsDir = FindAssets(ExecutableDir(), tried);
        if (options.assetsDir.empty()) {
            error = "cannot find the game's data; looked in:";
            for (auto& t : tried) error += "\n  " + t;
            return false;
        }
    }
    UserDirs dirs = ResolveUserDirs(line.dataDir);
    options.dataDir = dirs.data;
    options.cacheDir = dirs.cache;
    return true;
}

// A script (a replayed recording starts with `settings clear`) never plays on the player's own
// progress: without --data-dir it gets a fresh folder of its own, gone when the run ends. The
// cache stays the shared one, so the script does not start cold.
struct ScratchData {
    std::string dir;
    bool Make(std::string& error) {
        std::string pattern = (std::filesystem::temp_directory_path() / "quillmoor-script-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) {
            error = "cannot make a data folder for the script in " + std::filesystem::temp_directory_path().string();
            return false;
        }
        dir = pattern;
        return true;
    }
    ~ScratchData() {
        std::error_code ec;
        if (!dir.empty()) std::filesystem::remove_all(dir, ec);
    }
};

}  // namespace

int main(int argc, char** argv) {
    UseGameMemorySettings();
#ifdef __EMSCRIPTEN__
    // Emscripten starts with a umask of 0777, which would make every file the game writes
    // unreadable, its progress included.
    umask(022);
#endif
    CommandLine line;
    std::string error;
    if (!ParseCommandLine(argc, argv, line, error)) return Usage(error);
    if (line.help) {
        std::fputs(HelpText().c_str(), stdout);
        return 0;
    }
    if (line.version) {
        std::printf("quillmoor %s\n", QUILLMOOR_VERSION);
        return 0;
    }
    std::string warning;
    ApplyRendererEnvironment(line, warning);
    if (!warning.empty()) std::fprintf(stderr, "quillmoor: %s\n", warning.c_str());
    if (!ResolveFolders(line, line.game, error)) {
        std::fprintf(stderr, "quillmoor: %s\n", error.c_str());
        return 1;
    }
    // The window's place is the player's, not a script's.
    if (!line.game.headless && line.script.empty())
        line.game.placementFile = (line.dataDir ? line.game.dataDir : StateDir()) + "/window.json";
    ScratchData scratch;
    if (!line.script.empty() && !line.dataDir) {
        if (!scratch.Make(error)) {
            std::fprintf(stderr, "quillmoor: %s\n", error.c_str());
            return 1;
        }
        line.game.dataDir = scratch.dir;
    }
    try {
        // A script run headless reads its pictures only at screenshots and shares: drawing every
        // frame in between would be nearly all of its time.
        line.game.drawOnRead = line.game.headless && !line.script.empty();
#ifdef __EMSCRIPTEN__
        // In a tab the browser calls each frame, and the game outlives main.
        if (line.script.empty()) {
            Game* game = new Game(line.game);
            ProbeGame(game);
            RunInBrowser([game](double dt) {
                game->Step(dt);
                return !game->Quit();
            });
        }
#endif
        Game game(line.game);
        int status = line.script.empty() ? game.Run() : RunScript(game, line.script, std::cout);
        // A recording that did not reach its file is a failed run, whatever was played.
        if (std::string recording = game.FinishRecording(); !recording.empty()) {
            std::fprintf(stderr, "quillmoor: %s\n", recording.c_str());
            if (status == 0) status = 1;
        }
#ifdef __EMSCRIPTEN__
        ReportExit(status);
#endif
        return status;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "quillmoor: %s\n", e.what());
        return 1;
    }
}
