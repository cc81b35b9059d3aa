#include "app/Recorder.h"

#include <cstring>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <stdexcept>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/Engine.h"
#include "services/Settings.h"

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

// Opened once, without following a link and without waiting on a FIFO, and what was opened is
// checked: a check and a second open could be raced by a link swapped in between.
int OpenRecording(const std::string& p) {
    int fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0) {
        // A link (ELOOP), a FIFO nobody reads (ENXIO), a folder (EISDIR).
        if (errno == ELOOP || errno == ENXIO || errno == EISDIR)
            throw std::runtime_error("--record " + p + ": not a regular file; give a new name or a regular file");
        throw std::runtime_error("--record " + p + ": cannot write there: " + std::strerror(errno));
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        throw std::runtime_error("--record " + p + ": not a regular file; give a new name or a regular file");
    }
    // Emptied only once it is known to be a regular file of ours to write.
    if (::ftruncate(fd, 0) != 0 || ::fcntl(fd, F_SETFL, 0) != 0) {
        std::string why = std::strerror(errno);
        ::close(fd);
        throw std::runtime_error("--record " + p + ": cannot write there: " + why);
    }
    return fd;
}

}  // namespace

Recorder::Recorder(const std::string& p) : path(p), fd(OpenRecording(p)) {}

Recorder::~Recorder() {
    if (fd >= 0) ::close(fd);
}

// Every line goes to the file as it is played, so a run that crashes still leaves its
// recording; the first failed write is kept and nothing more is written.
void Recorder::Write(const std::string& line) {
    if (fd < 0 || !error.empty()) return;
    std::string text = line + '\n';
    const char* p = text.data();
    size_t left = text.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            error = "--record " + path + ": cannot write the recording: " + std::strerror(n < 0 ? errno : ENOSPC);
            return;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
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

void Recorder::Pad(const std::string& button) {
    if (!begun || armed) return;
    FlushFrames();
    Write("input pad " + button);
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
        Write(std::string(kRecordingFirstLine) + " Replay: quillmoor --script " + path +
              " (add --headless to replay without a window).");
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
    if (finished) return;
    finished = true;
    if (begun) Closing(e);
    if (fd >= 0 && ::close(fd) != 0 && error.empty())
        error = "--record " + path + ": cannot finish the recording: " + std::strerror(errno);
    fd = -1;
}

void Recorder::Closing(Engine& e) {
    FlushFrames();
    Write(kRecordingEndLine);
    Write("expect scene " + e.ActiveSceneName());
    Log scratch;
    scratch.echoLevel = LogLevel::Error;
    Settings stored(e.Service<Settings>().Path(), scratch, false);
    for (auto& [key, value] : stored.Values()) Write("expect setting " + key + " " + std::to_string(value));
    for (auto& [key, value] : startSettings)
        if (!stored.Has(key)) Write("expect setting " + key + " absent");
}

}  // namespace qm
