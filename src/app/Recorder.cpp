#include "app/Recorder.h"

#include <cstring>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <stdexcept>

#include "platform/Engine.h"

namespace qm {

namespace {

// Nine significant digits bring a float back exactly.
std::string Num(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", v);
    return text;
}

const char* ActionWord(PointerAction a) {
    switch (a) {
        case PointerAction::Down: return "down";
        case PointerAction::Move: return "move";
        case PointerAction::Up: return "up";
    }
    return "move";
}

// Like screenshots: only a regular file or a new name, so a link is not followed and a FIFO or
// device is not opened (a FIFO would block the start until someone read it).
std::string RecordingPath(const std::string& p) {
    std::error_code ec;
    auto st = std::filesystem::symlink_status(p, ec);
    if (!ec && std::filesystem::exists(st) && !std::filesystem::is_regular_file(st))
        throw std::runtime_error("--record " + p + ": not a regular file; give a new name or a regular file");
    return p;
}

}  // namespace

Recorder::Recorder(const std::string& p) : path(p), out(RecordingPath(p), std::ios::binary | std::ios::trunc) {
    if (!out) throw std::runtime_error("--record " + p + ": cannot write there: " + std::strerror(errno));
}

void Recorder::Write(const std::string& line) {
    out << line << '\n';
    out.flush();
}

void Recorder::FlushFrames() {
    if (frames > 0) Write("frames " + std::to_string(frames));
    frames = 0;
}

void Recorder::Arm(const std::string& scene, bool isFresh, std::map<std::string, int> settings) {
    if (!begun) startSettings = std::move(settings);
    armed = true;
    fresh = isFresh;
    awaited = scene;
}

void Recorder::Line(const std::string& line) {
    if (!begun) return;
    FlushFrames();
    Write(line);
}

void Recorder::Pointer(const Engine& e, PointerAction action, float x, float y) {
    // Input that comes before the game is ready for it is not part of the play.
    if (!begun || armed) return;
    FlushFrames();
    double s = e.ScaleFactor();
    double cx = (x - e.ViewportWidth() / 2.0) / s + Engine::kCanvasWidth / 2;
    double cy = (y - e.ViewportHeight() / 2.0) / s + Engine::kCanvasHeight / 2;
    Write(std::string("input ") + ActionWord(action) + " " + Num(cx) + " " + Num(cy));
}

void Recorder::Key(const std::string& name) {
    if (!begun || armed) return;
    FlushFrames();
    Write("input key " + name);
}

void Recorder::AfterFrame(Engine& e) {
    if (!armed) {
        ++frames;
        return;
    }
    if (!e.SceneStarted() || e.ActiveSceneName() != awaited) return;
    armed = false;
    frames = 0;
    if (!begun) {
        begun = true;
        Write("# Recorded play of Quillmoor. Replay: quillmoor --script " + path + " (add --headless to replay without a window).");
        Write("# Positions are canvas units from the top-left corner of the 1080 x 1920 canvas.");
        Write("expect scene " + awaited);
        Write("# The settings it began with; read back by a fresh start.");
        Write("settings clear");
        for (auto& [key, value] : startSettings) Write("setting " + key + " " + std::to_string(value));
        Write("restart");
    }
    // The random numbers as they stood when play began, so every draw from here repeats.
    if (fresh) Write("seed " + std::to_string(e.Rng().State()));
}

void Recorder::Finish(Engine& e) {
    if (finished || !begun) return;
    finished = true;
    FlushFrames();
    Write("# Where the recorded play ended.");
    Write("expect scene " + e.ActiveSceneName());
    Log scratch;
    scratch.echoLevel = LogLevel::Error;
    Settings stored(e.Prefs().Path(), scratch, false);
    for (auto& [key, value] : stored.Values()) Write("expect setting " + key + " " + std::to_string(value));
    for (auto& [key, value] : startSettings)
        if (!stored.Has(key)) Write("expect setting " + key + " absent");
}

}  // namespace qm
