#include "app/Game.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <ctime>
#include <filesystem>
#include <thread>

#include <unistd.h>

#include "app/KeyboardPlay.h"
#include "app/Recorder.h"
#include "engine/Ui.h"
#include "app/Registries.h"
#include "engine/Files.h"
#include "services/Services.h"
#include "services/Settings.h"
#include "services/ShareSheet.h"
#include "platform/sdl/Capture.h"
#include "platform/sdl/MixerAudio.h"
#include "platform/sdl/Png.h"
#include "platform/sdl/Renderer.h"
#include "platform/sdl/Window.h"

namespace qm {

namespace fs = std::filesystem;

namespace {
constexpr double kHeadlessFrame = 1.0 / 60;
constexpr int kHeadlessFrames = 180;  // a few seconds of play, to show the game starts and runs
// A window that hangs for 2 s moves the game on by 0.1 s, not 2.
constexpr double kLongestFrame = 0.1;  // a stalled window must not throw routines far ahead

// The bench times exec to the first frame on screen: with QUILLMOOR_BENCH_FIRST_FRAME set, the
// game prints the monotonic clock once that frame is presented and leaves at once.
void StampFirstFrame() {
    if (!std::getenv("QUILLMOOR_BENCH_FIRST_FRAME")) return;
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    std::printf("first-frame %lld\n", static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec);
    std::fflush(stdout);
    // _exit runs no destructors and flushes no stdio buffers, hence the fflush before it.
    _exit(0);
}

uint64_t ClockSeed() {
    auto ns = std::chrono::system_clock::now().time_since_epoch().count();
    // The process id goes into the upper 32 bits, so two copies started on the same clock tick
    // still get different seeds.
    return static_cast<uint64_t>(ns) ^ (static_cast<uint64_t>(::getpid()) << 32);
}
}  // namespace

namespace {
// A damaged or foreign file is no place at all: the window opens where it would the first time.
std::optional<WindowPlacement> LoadPlacement(const std::string& file) {
    std::string text, error;
    if (!ReadFile(file, 64 << 10, text, error)) return std::nullopt;
    try {
        auto j = nlohmann::json::parse(text);
        WindowPlacement p;
        p.x = j.at("x").get<int>();
        p.y = j.at("y").get<int>();
        p.w = j.at("w").get<int>();
        p.h = j.at("h").get<int>();
        p.fullscreen = j.value("fullscreen", false);
        return p;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}
}  // namespace

Game::Game(GameOptions o) : options(std::move(o)) {
    RegisterAll(registry);
    WindowOptions w{options.headless, options.fullscreen, options.width, options.height, options.renderer};
    if (!options.placementFile.empty()) w.last = LoadPlacement(options.placementFile);
    // --fullscreen wins over the last run; without it the last run's choice holds.
    if (w.last && !options.fullscreen) w.fullscreen = w.last->fullscreen;
    window = std::make_unique<Window>(w);
    // On an empty raster cache the first frame needs the SVG library: it loads on a thread of
    // its own while the game sets up. Not sooner: SDL loads its own libraries as the window
    // opens, and two loads at once wait on each other.
    LoadSvgLibraryAhead(options.cacheDir.empty() ? std::string() : options.cacheDir + "/rasters");
    if (std::string error; !options.headless && !window->SetIcon(options.assetsDir + "/art/ui/window_icon.png", error))
        std::fprintf(stderr, "quillmoor: no window icon: %s\n", error.c_str());
    renderer = std::make_unique<Renderer>(*window, options.assetsDir, options.fullRedraw, options.cacheDir);
    renderer->SetDrawOnRead(options.drawOnRead && options.headless);
    audio = std::make_unique<MixerAudio>(options.assetsDir + "/audio", true);
    capture = std::make_unique<FrameCapture>(*renderer);
    if (!options.recordPath.empty()) recorder = std::make_unique<Recorder>(options.recordPath);
    Launch();
}

// Without a clean finish (a crash, an exception out of a frame) a recording keeps every line it
// streamed but gets no closing lines: a replay then says it has no end.
Game::~Game() {
    keyboard.reset();
    engine.reset();
}

std::string Game::FinishRecording() {
    if (!recorder) return {};
    recorder->Finish(*engine);
    return recorder->Error();
}

void Game::Launch() {
    EngineConfig config;
    config.assetsDir = options.assetsDir;
    config.dataDir = options.dataDir;
    config.cacheDir = options.cacheDir;
    config.seed = options.seed ? *options.seed : ClockSeed();
    engine = std::make_unique<Engine>(config, registry);
    InstallServices(*engine);
    keyboard = std::make_unique<KeyboardPlay>(*engine);
    if (recorder) recorder->Arm(config.firstScene, true, engine->Service<Settings>().Values());
    Log& log = engine->Logger();
    for (const std::string& dir : {options.dataDir, options.cacheDir}) {
        std::string error;
        if (!EnsureDirectory(dir, error)) log.Error("cannot make the folder " + dir + ": " + error);
    }
    for (const std::string& note : window->Notes()) log.Warning(note);
    if (audio->Opened()) ReportSilence();
    log.Debug("renderer: " + window->RendererName());

    ApplyLayout();
    audio->SetLog(&log);
    engine->SetAudio(audio.get());
    engine->SetDisplay(capture.get());
    engine->Service<ShareSheet>().desktop = &desktop;
#ifndef __EMSCRIPTEN__
    // Headless there is no desktop clipboard: the copied path stays in the game's own. In a
    // browser a path in the game's own file system means nothing to the player: not offered.
    engine->Service<ShareSheet>().clipboard = [this](const std::string& text) {
        if (window->Headless()) {
            headlessClipboard = text;
            return true;
        }
        return window->SetClipboard(text);
    };
#endif
    engine->draw = [this] {
        keyboard->BeforeDraw();
        if (!renderer->Draw(*engine)) return;
        renderer->Present();
        if (!firstFramePresented) {
            firstFramePresented = true;
            StampFirstFrame();
        }
    };
    renderer->Invalidate();
    engine->Boot();
}

void Game::ReportSilence() {
    if (!audio->SilentReason().empty())
        engine->Logger().Info("no audio device (" + audio->SilentReason() + "); the game runs silent");
}

void Game::ApplyLayout() {
    ViewportLayout v = window->Layout();
    engine->SetViewport(v.w, v.h);
}

void Game::HandleWindowEvents() {
    using K = WindowEvent::Kind;
    for (const WindowEvent& e : window->PollEvents()) {
        switch (e.kind) {
            case K::PointerDown: Pointer(PointerAction::Down, e.x, e.y); break;
            case K::PointerMove: Pointer(PointerAction::Move, e.x, e.y); break;
            case K::PointerUp: Pointer(PointerAction::Up, e.x, e.y); break;
            case K::Back: Key("escape"); break;
            case K::Key: Key(e.key); break;
            case K::Pad: Pad(e.key); break;
            case K::Quit: engine->Quit(); break;
            case K::Screenshot: SaveNumberedScreenshot(); break;
            case K::Minimised: SetMinimised(true); break;
            case K::Restored: SetMinimised(false); break;
            case K::FocusLost: SetFocused(false); break;
            case K::FocusGained: SetFocused(true); break;
            case K::Resized:
                ApplyLayout();
                renderer->Invalidate();
                break;
            case K::Exposed: renderer->Invalidate(); break;
            case K::TexturesLost: renderer->DropTextures(); break;
        }
    }
}

void Game::SetFocused(bool focused) {
    if (unfocused == !focused) return;
    unfocused = !focused;
    Note(std::string("window focus ") + (focused ? "on" : "off"));
    ApplyAway();
}

void Game::SetMinimised(bool value) {
    if (minimised == value) return;
    minimised = value;
    Note(std::string("window minimised ") + (value ? "on" : "off"));
    ApplyAway();
}

void Game::ApplyAway() { audio->Suspend(Away()); }

void Game::Step(double dt) {
    HandleWindowEvents();
    // Frames still run while away (the window is drawn when shown), but no game time passes:
    // no routine moves on, and an ad's countdown waits for the player.
    if (Away()) dt = 0;
    keyboard->BeforeFrame();
    engine->Frame(dt);
    // With no rasters kept and no SVG library there is no art at all: better one clear line than
    // an empty screen. With the rasters kept, the game plays without the library.
    if (const std::string& missing = renderer->Sprites().LibraryMissing(); !missing.empty())
        throw std::runtime_error(missing);
    if (notice && notice->ActiveSelf() && engine->Time() >= noticeUntil) notice->SetActive(false);
    keyboard->AfterFrame();
    // Sound waits until the first frame is out: opening the device and loading the mixer
    // would otherwise come before anything is on screen. Headless there is no sound device.
    if (!audio->Opened() && !options.headless) {
        audio->Open();
        ReportSilence();
    }
    // The raster cache is tidied once a frame is out, for the same reason: it lists the folder.
    if (!cacheTidied) {
        cacheTidied = true;
        renderer->Sprites().Disk().Tidy();
    }
    if (recorder) recorder->AfterFrame(*engine);
}

void Game::Pointer(PointerAction action, float x, float y) {
    if (recorder) recorder->Pointer(*engine, action, x, y);
    // A real pointer hides the focus ring and drops an item carried by keys, before the engine
    // sees the press.
    keyboard->PointerUsed();
    engine->Pointer(action, x, y);
}

bool Game::Key(const std::string& name) {
    const auto& names = KeyboardPlay::KeyNames();
    // Unknown names are turned away before the recorder, so they never reach the script.
    if (std::find(names.begin(), names.end(), name) == names.end()) return false;
    if (recorder) recorder->Key(name);
    return keyboard->Key(name);
}

const std::vector<std::pair<std::string, std::string>>& Game::PadButtons() {
    static const std::vector<std::pair<std::string, std::string>> buttons = {
        {"dpup", "up"}, {"dpdown", "down"}, {"dpleft", "left"}, {"dpright", "right"}, {"a", "return"},
        {"b", "escape"}, {"leftshoulder", "pageup"}, {"rightshoulder", "pagedown"}};
    return buttons;
}

bool Game::Pad(const std::string& button) {
    for (auto& [name, key] : PadButtons())
        if (name == button) {
            if (recorder) recorder->Pad(button);
            return keyboard->Key(key);
        }
    return false;
}

void Game::Seed(uint64_t seed) {
    Note("seed " + std::to_string(seed));
    engine->Rng().Seed(seed);
}

void Game::Note(const std::string& line) {
    if (recorder) recorder->Line(line);
}

void Game::NoteSceneLoad(const std::string& line, const std::string& scene) {
    if (!recorder) return;
    recorder->Line(line);
    recorder->Arm(scene, false);
}

int Game::Run() {
    if (options.headless) {
        int frames = 0;
        while (frames < kHeadlessFrames && !Quit()) {
            Step(kHeadlessFrame);
            ++frames;
        }
        std::printf("quillmoor: ran %d frames headless (%.1f s of game time) on scene %s; exiting\n", frames,
                    frames * kHeadlessFrame, engine->ActiveSceneName().c_str());
        return 0;
    }
    using Clock = std::chrono::steady_clock;
    const auto frame = std::chrono::duration<double>(1.0 / 60);
    auto last = Clock::now();
    while (!Quit()) {
        auto start = Clock::now();
        double dt = std::min(std::chrono::duration<double>(start - last).count(), kLongestFrame);
        // A recording replays frame for frame only if every frame lasted the same.
        if (recorder) dt = kHeadlessFrame;
        last = start;
        Step(dt);
        // No vsync to lean on when nothing was drawn: sleep out the rest of the frame.
        std::this_thread::sleep_until(start + std::chrono::duration_cast<Clock::duration>(frame));
    }
    SavePlacement();
    return 0;
}

void Game::SavePlacement() {
    auto p = window->Placement();
    if (options.placementFile.empty() || !p) return;
    nlohmann::json j = {{"x", p->x}, {"y", p->y}, {"w", p->w}, {"h", p->h}, {"fullscreen", p->fullscreen}};
    std::string error;
    if (!EnsureDirectory(fs::path(options.placementFile).parent_path().string(), error) ||
        !WriteFileAtomic(options.placementFile, j.dump() + "\n", error))
        engine->Logger().Warning("the window's place is not kept: " + error);
}

// Window, renderer, audio and recorder stay; Launch arms the same recorder again, so one recording
// spans the restart.
void Game::Restart() {
    Note("restart");
    keyboard.reset();
    engine.reset();
    Launch();
}

bool Game::Quit() const { return engine && engine->QuitRequested(); }

bool Game::SaveScreenshot(const std::string& path, std::string& error) {
    RgbImage image;
    if (!capture->ReadPixels(image)) {
        error = "cannot read the frame back from the renderer";
        return false;
    }
    std::vector<uint8_t> png;
    if (!EncodePng(image, png, error)) return false;
    // A bare file name such as "shot.png" has an empty parent, and no folder needs making.
    fs::path parent = fs::path(path).parent_path();
    if (!parent.empty() && !EnsureDirectory(parent.string(), error)) return false;
    return WriteFileAtomic(path, png, error);
}

void Game::SaveNumberedScreenshot() {
    Log& log = engine->Logger();
    std::string error;
    std::string staging = options.dataDir + "/.screenshot-" + std::to_string(::getpid()) + ".png";
    if (!SaveScreenshot(staging, error)) {
        log.Error("screenshot not saved: " + error);
        return;
    }
    std::string saved;
    std::error_code ec;
    for (int n = 1; n <= 9999 && saved.empty(); ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "/screenshot-%03d.png", n);
        std::string target = options.dataDir + name;
        // A hard link fails if the name is taken, so an earlier screenshot is never replaced.
        fs::create_hard_link(staging, target, ec);
        std::error_code taken;
        if (ec && ec != std::errc::file_exists && !fs::exists(fs::symlink_status(target, taken))) {
            ec.clear();
            fs::rename(staging, target, ec);  // a file system without hard links
        }
        if (!ec) saved = target;
        else if (ec != std::errc::file_exists) break;
    }
    if (saved.empty()) log.Error("screenshot not saved in " + options.dataDir + ": " + (ec ? ec.message() : "no free name left"));
    else log.Info("screenshot saved: " + saved);
    fs::remove(staging, ec);
    // Said on screen too: a player in a window does not read stderr.
    std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
    std::string shown = saved;
    if (!home.empty() && shown.rfind(home + "/", 0) == 0) shown = "~" + shown.substr(home.size());
    ShowNotice(saved.empty() ? "Screenshot not saved" : "Screenshot saved: " + shown);
}

void Game::ShowNotice(const std::string& text) {
    if (!notice) {
        Template t;
        t.resourcePath = "screen notice";
        t.file = "(built in)";
        t.root = nlohmann::json::parse(R"({"name": "ScreenNotice", "rect": {"pos": [0, 720], "size": [1000, 150]},
            "components": [{"type": "Image", "color": [59, 42, 34, 225], "raycastTarget": false}],
            "children": [{"name": "Label", "rect": {"stretch": true, "size": [-40, -20]},
                          "components": [{"type": "Text", "fontSize": 36, "color": [255, 250, 242]}]}]})");
        notice = engine->Instantiate(t, &engine->NoticeRoot());
        if (!notice) return;
    }
    if (auto* label = notice->Child(0)->Get<Text>()) label->text = text;
    notice->SetActive(true);
    noticeUntil = engine->Time() + 3;
}

}  // namespace qm
