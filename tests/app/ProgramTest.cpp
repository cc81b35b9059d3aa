#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "app/CommandLine.h"
#include "app/Paths.h"
#include "support/TempFolder.h"

namespace qm {
namespace {

namespace fs = std::filesystem;

// A status of -1 means there was no exit code to read: the pipe could not be opened, or the child
// did not end by a normal exit.
struct Result {
    int status = -1;
    std::string output;  // stdout and stderr
};

// A shell command line, its output and its exit status (-1 if it did not exit).
Result RunShell(const std::string& command) {
    Result r;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return r;
    std::array<char, 4096> buffer;
    while (size_t n = fread(buffer.data(), 1, buffer.size(), pipe)) r.output.append(buffer.data(), n);
    int raw = pclose(pipe);
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return r;
}

// The game in cwd, with `env` (NAME=value ...) before it.
Result RunGame(const std::string& args, const fs::path& cwd, const std::string& env = {}) {
    return RunShell("cd '" + cwd.string() + "' && " + env + " '" QM_BINARY "' " + args + " 2>&1");
}

class ProgramTest : public ::testing::Test {
protected:
    // Declared above dir, which refers into it: members are built in this order.
    test::TempFolder folder;
    const fs::path& dir = folder.dir;
};

// Exit status 2 is for a bad command line, 0 for a question answered and 1 for a start that
// failed. The text looked for is only a part of the output, so wording around it may change.
TEST_F(ProgramTest, FlagsThatStopBeforeTheGame) {
    struct Case {
        std::string args;
        int status;
        std::string says;
    } cases[] = {
        {"--bogus", 2, "quillmoor --help"},
        {"--size 10", 2, "--size"},
        {"--version", 0, "quillmoor " QUILLMOOR_VERSION},
        {"--help", 0, "--headless"},
        {"--headless --assets nowhere", 1, "no scenes/ folder"},
    };
    for (auto& c : cases) {
        Result r = RunGame(c.args, dir);
        EXPECT_EQ(r.status, c.status) << c.args << "\n" << r.output;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << c.args << "\n" << r.output;
    }
}

// The game's data comes from beside the binary, never from where it was started.
TEST_F(ProgramTest, RunsHeadlessFromAnotherWorkingDirectory) {
    // A game that looked in its working directory would find this folder first and have no scene
    // to load, which the check for "no scene" below would show.
    fs::create_directories(dir / "assets/scenes");  // a decoy with no scenes in it
    Result r = RunGame("--headless --data-dir data", dir);
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("ran 180 frames headless"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("no scene"), std::string::npos) << r.output;
    // The data folder was given as a relative name, so it appears under the child's working
    // directory, with the cache inside it.
    EXPECT_TRUE(fs::is_directory(dir / "data/cache"));
}

// A failed expectation in a script only has to give a non-zero status, while a script that cannot
// be read gives exactly 2, as a bad command line does.
TEST_F(ProgramTest, ScriptDecidesTheExitStatus) {
    std::ofstream(dir / "pass.play") << "expect scene Title\n";
    std::ofstream(dir / "fail.play") << "expect scene Nowhere\n";
    EXPECT_EQ(RunGame("--headless --data-dir data --script pass.play", dir).status, 0);
    EXPECT_NE(RunGame("--headless --data-dir data --script fail.play", dir).status, 0);
    Result folderScript = RunGame("--headless --data-dir data --script assets", dir);  // nothing to read: not a pass
    EXPECT_EQ(folderScript.status, 2);
    EXPECT_NE(folderScript.output.find("cannot read script assets: a folder"), std::string::npos) << folderScript.output;
}

// A recording goes only to a regular file or a new name: a planted link is not written
// through, and a FIFO does not hold the start up waiting for a reader.
TEST_F(ProgramTest, RecordsOnlyToARegularFileOrANewName) {
    // The link points at this file. Opening the link for writing would empty the file, so reading
    // "kept" back at the end shows that it was not opened that way.
    std::ofstream(dir / "kept.txt") << "kept";
    fs::create_symlink(dir / "kept.txt", dir / "link.play");
    // Nothing reads this FIFO, so a plain open for writing would block and RunGame would wait with
    // it. The assert matters because without the FIFO the name would be new, and so allowed.
    ASSERT_EQ(mkfifo((dir / "fifo.play").c_str(), 0600), 0);
    for (const char* refused : {"link.play", "fifo.play", "."}) {
        Result r = RunGame(std::string("--headless --data-dir data --record ") + refused, dir);
        EXPECT_EQ(r.status, 1) << refused << "\n" << r.output;
        EXPECT_NE(r.output.find("not a regular file"), std::string::npos) << refused << "\n" << r.output;
    }
    std::ifstream in(dir / "kept.txt");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "kept");
    // The same options with an unused name succeed, so the refusals above come from the kind of
    // target.
    EXPECT_EQ(RunGame("--headless --data-dir data --record new.play", dir).status, 0);
    EXPECT_TRUE(fs::is_regular_file(dir / "new.play"));
}

// A script run without --data-dir, such as a replayed recording that clears the settings,
// plays on a folder of its own that is gone afterwards: the player's progress is untouched.
TEST_F(ProgramTest, AScriptWithoutADataFolderLeavesThePlayersProgressAlone) {
    fs::create_directories(dir / "xdg/quillmoor");
    fs::create_directories(dir / "tmp");
    const std::string progress = R"({"BGSound": 1, "MaxLevel": 7})";
    std::ofstream(dir / "xdg/quillmoor/settings.json") << progress;
    std::ofstream(dir / "clear.play") << "settings clear\nsetting MaxLevel 3\nsetting BGSound 0\nrestart\nexpect setting MaxLevel 3\n";
    Result r = RunGame("--headless --script clear.play", dir,
                       "XDG_DATA_HOME='" + (dir / "xdg").string() + "' XDG_CACHE_HOME='" + (dir / "cache").string() +
                           "' TMPDIR='" + (dir / "tmp").string() + "'");
    EXPECT_EQ(r.status, 0) << r.output;
    std::ifstream in(dir / "xdg/quillmoor/settings.json");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), progress);
    EXPECT_TRUE(fs::is_empty(dir / "tmp")) << "the script's own folder is left behind";
}

// Without the SVG library (here a broken one found first) a start with no rasters kept stops
// with one line naming the packages; with the rasters kept from an earlier run, the game plays.
TEST_F(ProgramTest, WithoutTheSvgLibraryOnlyAColdStartStops) {
    fs::create_directories(dir / "lib");
    std::ofstream(dir / "lib/librsvg-2.so.2") << "not a library";
    auto run = [&](bool brokenLibrary, const char* cache) {
        return RunGame("--headless --size 270x480 --data-dir data", dir,
                       "XDG_CACHE_HOME='" + (dir / cache).string() + "'" +
                           (brokenLibrary ? " LD_LIBRARY_PATH='" + (dir / "lib").string() + "'" : std::string()));
    };
    Result cold = run(true, "cold");
    EXPECT_EQ(cold.status, 1) << cold.output;
    EXPECT_NE(cold.output.find("librsvg2-2"), std::string::npos) << cold.output;
    EXPECT_EQ(std::count(cold.output.begin(), cold.output.end(), '\n'), 1) << cold.output;

    ASSERT_EQ(run(false, "warm").status, 0);  // fills the cache
    Result warm = run(true, "warm");
    EXPECT_EQ(warm.status, 0) << warm.output;
}

// A recording that cannot be written whole (a full disk; here a file size limit) fails the run
// and says why, instead of ending at a block boundary in mid-line with success.
TEST_F(ProgramTest, ARecordingThatCannotBeWrittenFailsTheRun) {
    std::string lines = "setting MaxLevel 2\nscene Level2\n";
    for (int i = 0; i < 200; ++i) lines += "tap 100 " + std::to_string(300 + i) + "\n";
    std::ofstream(dir / "long.play") << lines;
    Result r = RunShell("trap '' XFSZ; ulimit -f 4; cd '" + dir.string() + "' && '" QM_BINARY
                        "' --headless --data-dir data --script long.play --record out.play 2>&1");
    EXPECT_GT(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("--record out.play: cannot write the recording"), std::string::npos) << r.output;
}

TEST(CommandLineTest, ReadsEveryOptionAndRefusesBadValues) {
    // Mixes --size=VALUE with --seed VALUE, as both spellings are accepted. Unlike the argv of
    // main, the array has no null pointer at its end, so the parser must stop at the count.
    const char* good[] = {"quillmoor", "--size=540x960", "--seed", "42", "--headless", "--renderer", "software",
                          "--assets", "a", "--data-dir", "d", "--script", "s.play", "--fullscreen"};
    CommandLine line;
    std::string error;
    ASSERT_TRUE(ParseCommandLine(std::size(good), good, line, error)) << error;
    EXPECT_EQ(line.game.width, 540);
    EXPECT_EQ(line.game.height, 960);
    EXPECT_EQ(line.game.seed, 42u);
    EXPECT_TRUE(line.game.headless && line.game.fullscreen);
    EXPECT_EQ(line.game.renderer, "software");
    EXPECT_EQ(line.assetsDir, "a");
    EXPECT_EQ(line.dataDir, "d");
    EXPECT_EQ(line.script, "s.play");

    // Each entry has one mistake: a zero width, a missing height, a negative seed, a value missing
    // at the end or after the equals sign, an unknown renderer, a value given to a plain switch,
    // and a stray word.
    struct Bad {
        std::vector<const char*> args;
        std::string says;
    } bad[] = {{{"--size", "0x10"}, "--size"},     {{"--size", "10x"}, "--size"},
               {{"--seed", "-1"}, "--seed"},       {{"--seed"}, "needs a value"},
               {{"--renderer", "gpu"}, "'gpu'"},   {{"--data-dir="}, "needs a value"},
               {{"--headless=yes"}, "unknown option"}, {{"stray"}, "unknown option 'stray'"}};
    for (auto& b : bad) {
        std::vector<const char*> argv{"quillmoor"};
        argv.insert(argv.end(), b.args.begin(), b.args.end());
        CommandLine l;
        std::string e;
        EXPECT_FALSE(ParseCommandLine(static_cast<int>(argv.size()), argv.data(), l, e)) << b.args[0];
        EXPECT_NE(e.find(b.says), std::string::npos) << e;
    }
}

// Environment variables changed for one test and put back as they were after it.
class ScopedEnv {
public:
    // An unset variable is kept as nullopt, apart from one set to an empty text, so each goes back
    // as it was. The value is copied because a later setenv may invalidate the pointer from
    // getenv.
    explicit ScopedEnv(std::initializer_list<const char*> names) {
        for (const char* n : names) {
            const char* v = std::getenv(n);
            saved.emplace_back(n, v ? std::optional<std::string>(v) : std::nullopt);
        }
    }
    ~ScopedEnv() {
        for (auto& [name, value] : saved) Set(name.c_str(), value ? value->c_str() : nullptr);
    }
    static void Set(const char* name, const char* value) { value ? setenv(name, value, 1) : unsetenv(name); }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved;
};

TEST(PathsTest, UserFoldersFollowXdgAndTheDataDirFlag) {
    // A data flag is used as it stands, while an XDG folder gets /quillmoor added. The cache
    // prefers an absolute XDG_CACHE_HOME, then the flag's folder, then HOME: flag /d with /xc
    // gives /xc/quillmoor, and without /xc gives /d/cache.
    struct Case {
        const char* dataFlag;
        const char* xdgData;
        const char* xdgCache;
        std::string data, cache;
    } cases[] = {
        {nullptr, "/xd", "/xc", "/xd/quillmoor", "/xc/quillmoor"},
        {nullptr, nullptr, nullptr, "/h/.local/share/quillmoor", "/h/.cache/quillmoor"},
        {nullptr, "relative", "", "/h/.local/share/quillmoor", "/h/.cache/quillmoor"},  // not absolute: ignored
        {"/d", "/xd", nullptr, "/d", "/d/cache"},
        {"/d", nullptr, "/xc", "/d", "/xc/quillmoor"},
    };
    // Must name every variable the loop sets, or the change would leak into later tests.
    ScopedEnv env{"HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"};
    auto set = ScopedEnv::Set;
    for (auto& c : cases) {
        set("HOME", "/h");
        set("XDG_DATA_HOME", c.xdgData);
        set("XDG_CACHE_HOME", c.xdgCache);
        UserDirs d = ResolveUserDirs(c.dataFlag ? std::optional<std::string>(c.dataFlag) : std::nullopt);
        EXPECT_EQ(d.data, c.data);
        EXPECT_EQ(d.cache, c.cache);
    }
}

TEST(PathsTest, PicturesFollowXdgWithAHomeFallback) {
    // Unlike the data and cache folders, the pictures folder gets no /quillmoor added.
    struct Case {
        const char* xdgPictures;
        std::string want;
    } cases[] = {
        {"/p", "/p"},
        {nullptr, "/h/Pictures"},
        {"", "/h/Pictures"},
        {"Pictures", "/h/Pictures"},  // relative: ignored, as the XDG rules say
        {"./p", "/h/Pictures"},
    };
    ScopedEnv env{"HOME", "XDG_PICTURES_DIR"};
    auto set = ScopedEnv::Set;
    for (auto& c : cases) {
        set("HOME", "/h");
        set("XDG_PICTURES_DIR", c.xdgPictures);
        EXPECT_EQ(PicturesDir(), c.want) << (c.xdgPictures ? c.xdgPictures : "(unset)");
    }
}

// Without the variable, the Pictures folder is the one the desktop records in user-dirs.dirs.
TEST(PathsTest, PicturesFollowTheDesktopsUserDirs) {
    test::TempFolder folder;
    struct Case {
        const char* file;  // nullptr: no user-dirs.dirs at all
        std::string want;
    } cases[] = {
        {"# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n", "/h/Bilder"},
        {"XDG_PICTURES_DIR=\"/srv/photos\"\n", "/srv/photos"},
        {"  XDG_PICTURES_DIR=\"$HOME/Images\"", "/h/Images"},
        {"XDG_PICTURES_DIR=\"$HOME/\"\n", "/h/Pictures"},  // none chosen: not the home folder itself
        {"XDG_PICTURES_DIR=\"relative\"\n", "/h/Pictures"},
        {"XDG_PICTURES_DIR=\"$OTHER/x\"\n", "/h/Pictures"},
        {"#XDG_PICTURES_DIR=\"$HOME/Off\"\n", "/h/Pictures"},
        {nullptr, "/h/Pictures"},
    };
    ScopedEnv env{"HOME", "XDG_PICTURES_DIR", "XDG_CONFIG_HOME"};
    auto set = ScopedEnv::Set;
    for (auto& c : cases) {
        set("HOME", "/h");
        set("XDG_PICTURES_DIR", nullptr);
        set("XDG_CONFIG_HOME", folder.dir.c_str());
        fs::remove(folder.dir / "user-dirs.dirs");
        if (c.file) std::ofstream(folder.dir / "user-dirs.dirs") << c.file;
        EXPECT_EQ(PicturesDir(), c.want) << (c.file ? c.file : "(no file)");
    }
    set("XDG_PICTURES_DIR", "/p");  // the variable still wins
    std::ofstream(folder.dir / "user-dirs.dirs") << "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n";
    EXPECT_EQ(PicturesDir(), "/p");
}

TEST(PathsTest, FindsAssetsBesideTheBinaryOnly) {
    test::TempFolder folder;
    const fs::path& dir = folder.dir;
    fs::create_directories(dir / "bin");
    // The installed layout, reached from bin as ../share/quillmoor. The expected paths are made
    // canonical, so a symbolic link on the way to the temporary folder does not upset the
    // comparison.
    fs::create_directories(dir / "share/quillmoor/scenes");
    std::vector<std::string> tried;
    EXPECT_EQ(FindAssets((dir / "bin").string(), tried), fs::canonical(dir / "share/quillmoor").string());
    fs::create_directories(dir / "bin/assets/scenes");  // the build tree's layout comes first
    EXPECT_EQ(FindAssets((dir / "bin").string(), tried), fs::canonical(dir / "bin/assets").string());
}

}  // namespace
}  // namespace qm
