#pragma once
#include <map>
#include <string>

#include "engine/EventSystem.h"

namespace qm {

class Engine;

// How a recording begins and how its closing lines begin, so a replay can tell one that never
// finished.
inline constexpr const char* kRecordingFirstLine = "# Recorded play of Quillmoor.";
inline constexpr const char* kRecordingEndLine = "# Where the recorded play ended.";

// Writes what the player does as a play script that replays to the same result: the stored
// settings and the random state it started from, then every press, move, release and key with
// the frames between them. Positions are canvas units from the canvas's top-left corner, so a
// recording made in a window of any size replays in any other, or headless. Each line is
// flushed as it is written, so a run that crashes still leaves its recording.
class Recorder {
public:
    explicit Recorder(const std::string& path);  // throws std::runtime_error when it cannot write there
    ~Recorder();
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;
    const std::string& Path() const { return path; }
    // Empty while every line has reached the file; else what stopped it, naming the file.
    const std::string& Error() const { return error; }

    // Nothing is counted until `scene` has started, as the driver runs a `scene` or `restart`
    // line until then; with `fresh`, a new engine has been launched with `settings` in storage.
    void Arm(const std::string& scene, bool fresh, std::map<std::string, int> settings = {});
    // A script line that is not player input (a scene load, a setting), written as it is.
    void Line(const std::string& line);
    void Pointer(const Engine& engine, PointerAction action, float viewportX, float viewportY);
    void Key(const std::string& name);
    void Pad(const std::string& button);
    void AfterFrame(Engine& engine);
    // On a clean end of the run only: the frames since the last input, then checks of where the
    // run ended. Closes the file and reports a failed close too.
    void Finish(Engine& engine);

private:
    void Write(const std::string& line);
    void FlushFrames();
    void Closing(Engine& engine);

    std::string path;
    int fd = -1;
    std::string error;
    long long frames = 0;
    bool armed = false, fresh = false, begun = false, finished = false;
    std::string awaited;
    std::map<std::string, int> startSettings;  // as found in storage at the first launch
};

}  // namespace qm
