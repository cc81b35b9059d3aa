#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#ifdef __EMSCRIPTEN__
#include "platform/web/WebShare.h"
#else
#include "app/DesktopShare.h"
#endif
#include "engine/Engine.h"
#include "engine/Registry.h"

namespace qm {

struct GameOptions {
    std::string assetsDir;  // found relative to the binary or the installed data folder
    std::string dataDir;    // settings; $XDG_DATA_HOME/quillmoor unless --data-dir
    std::string cacheDir;   // $XDG_CACHE_HOME/quillmoor
    bool headless = false;
    bool fullscreen = false;
    int width = 0, height = 0;  // --size; 0 = default (headless 1080 x 1920)
    std::optional<uint64_t> seed;
    std::string renderer;  // "software", "accelerated" or empty for automatic
    bool fullRedraw = false;  // draw every changed frame whole, not only what changed
    bool drawOnRead = false;  // headless: draw a frame only when its pixels are read
    std::string recordPath;  // --record: the play is written there as a play script
    // Where the window's place and size are kept between runs; empty keeps none (headless,
    // scripts, which must not depend on an earlier run's window).
    std::string placementFile;
};

class Renderer;
class Window;
class MixerAudio;
class FrameCapture;
class KeyboardPlay;
class Recorder;

// One run of the game: the engine plus its window or headless surface, audio and renderer.
// The play-script driver steps it frame by frame.
class Game {
public:
    explicit Game(GameOptions options);
    ~Game();

    Engine& GameEngine() { return *engine; }
    Renderer& GameRenderer() { return *renderer; }
    KeyboardPlay& Keys() { return *keyboard; }
    const GameOptions& Options() const { return options; }

    // One frame of dt seconds: window events, the engine frame (drawing included), present.
    // Headless runs use 1/60 s.
    void Step(double dt);
    // Windowed: runs until quit. Headless without a script: runs a few seconds and returns.
    int Run();
    // The run ended cleanly: a recording gets its closing lines and is closed. Empty when all
    // is well (or nothing was recorded); else what went wrong with the file.
    std::string FinishRecording();
    // Quit and launch again: everything goes, settings are read back from storage.
    void Restart();
    bool Quit() const;

    // What the player does, from the window or a script; with --record it is written down.
    // Viewport pixels, origin top-left, y down.
    void Pointer(PointerAction action, float x, float y);
    // A key of keyboard play by its name (escape is the back key); false for a name it lacks.
    bool Key(const std::string& name);
    // A game controller's button by SDL's name ("a", "b", "dpup", "leftshoulder"…): the D-pad
    // moves the ring, A taps, B is Escape, the shoulders turn the screens. False for a button the
    // game does not use.
    bool Pad(const std::string& button);
    static const std::vector<std::pair<std::string, std::string>>& PadButtons();  // button, key
    // F12: screenshot-001.png, -002 ... in the data folder, never over an earlier one.
    void SaveNumberedScreenshot();
    void Seed(uint64_t seed);
    // Away from the game (the window unfocused or minimised): the game clock and the sound stop
    // until the player is back; the rules and the music switch never hear of it.
    void SetFocused(bool focused);
    void SetMinimised(bool minimised);
    bool Away() const { return unfocused || minimised; }
    // A script line that changes the game other than by input, for the recording.
    void Note(const std::string& line);
    // As Note, for a scene load that the next frames run until `scene` has started.
    void NoteSceneLoad(const std::string& line, const std::string& scene);

    // The frame as last drawn, as a PNG file.
    bool SaveScreenshot(const std::string& path, std::string& error);

private:
    void Launch();
    void HandleWindowEvents();
    void ApplyLayout();
    void ReportSilence();
    // A line at the top of the screen for a few seconds, kept out of every capture.
    void ShowNotice(const std::string& text);

    GameOptions options;
    Registry registry;
    std::unique_ptr<Window> window;      // the SDL window or the headless surface
    std::unique_ptr<Renderer> renderer;  // draws the engine's UI tree
    std::unique_ptr<MixerAudio> audio;
    std::unique_ptr<FrameCapture> capture;
    std::string headlessClipboard;
    bool firstFramePresented = false;
    bool cacheTidied = false;
#ifdef __EMSCRIPTEN__
    WebShare desktop;                    // the browser's share sheet or a download
#else
    DesktopShare desktop;                // outlives every engine's share sheet
#endif
    std::unique_ptr<Recorder> recorder;
    std::unique_ptr<Engine> engine;      // goes first: its audio sources stop on the way out
    std::unique_ptr<KeyboardPlay> keyboard;  // goes before the engine it plays
    void ApplyAway();
    void SavePlacement();
    bool unfocused = false, minimised = false;
    Ref<GameObject> notice;
    double noticeUntil = 0;
};

}  // namespace qm
