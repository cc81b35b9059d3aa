// The play-script driver: plays a text script through the real event system, frame by frame.
//
// What happens when a line goes wrong:
// - A failed `expect` is printed and counted, and the run goes on: the rest of the script
//   still tells the author something. An `expect` that cannot be checked (bad REF, bad
//   arguments, unknown kind) counts as failed too.
// - An input or service command that cannot be performed (its REF is missing, not active in
//   the scene or not a valid REF; no ad showing; no share sheet open; a screenshot that cannot
//   be written) is printed and skipped, as a finger that found nothing to touch; the run goes on.
// - A line that is not understood (unknown command, wrong arguments) or a scene that is never
//   reached (`scene`, `restart`) stops the run: everything after it would play another game.
// The last line is always "N passed, M failed". Exit status: 0 when every line ran and every
// expect passed, 1 when the script ran to its end with failures, 2 when it stopped early or
// could not be read.
//
// Commands, one per line (`#` starts a comment, texts in double quotes):
//   scene NAME · restart · setting KEY VALUE|absent · settings clear (every stored setting goes)
//   seed N · key escape (the back key, one frame) · window focus off|on · window minimised on|off
//   pad BUTTON (a game controller: dpup dpdown dpleft dpright a b leftshoulder rightshoulder)
//   key NAME: keyboard play (tab, shift+tab, left, right, up, down, return, space, pageup,
//     pagedown, any case); runs until the tap, drop or swipe it plays is over, and on until a scene
//     it loads has started. Any other key by its SDL name runs one frame and does nothing (f12
//     saves a numbered screenshot, as in the window)
//   input down|move|up X Y · input key NAME: what --record writes, input handed to the game for the
//     next frame as it came, running no frame; X Y in canvas units from the canvas's top-left corner
//   tap REF | tap X Y · press REF · release · drag REF REF2 | drag REF DX DY | drag X Y X2 Y2
//   swipe DX (from the viewport centre) | swipe X Y DX (from a viewport point) · rub REF N | rub X Y N
//   wait SECONDS · frames N · ads fill on|off · ads latency S · ad watch|close · share TARGET|cancel
//   screenshot FILE
//   expect active|inactive|missing|shown|hidden REF · expect scene NAME · expect quit
//   expect setting KEY VALUE|absent · expect text REF "TEXT" · expect tint REF R G B A
//   expect alpha REF A · expect position REF X Y · expect scale REF X Y (local scale)
//   expect count NAME N · expect exactly N REF... · expect playing REF STATE · expect plays REF STATE N
//   expect log "TEXT" · expect nolog "TEXT" · expect logcount "TEXT" N (lines containing TEXT
//     since the active scene began loading) · expect music playing|paused|none · expect png PATH W H
//   expect focus REF|none: the element the keyboard's focus ring is on
//   expect value CLASS.FIELD VALUE: any registered field, private and class-wide ones too, of the
//     one component of CLASS in the tree (or the one active in the scene, when there are several):
//     integers exactly, numbers within 0.01, true/false, strings, an object field by the object's
//     name (`none` when empty), an ad handle as "UNIT (state)" (`none` when empty), a class-wide
//     event by its number of subscribers.
// Viewport points are pixels from the top-left corner, y down. REF forms: see app/Script.h.
//
// The first line runs on the title scene once it has started, as after `restart` or `scene`;
// an input that loads a scene also runs until that scene has started, so the next line meets
// it ready. Files named by `screenshot` and
// `expect png` are relative to the working directory; "cache:" and "data:" name the game's
// cache and data folders.

#include "app/Driver.h"

#include <cctype>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <ostream>
#include <sstream>

#include "app/Game.h"
#include "app/Recorder.h"
#include "app/KeyboardPlay.h"
#include "app/Script.h"
#include "platform/sdl/Window.h"
#include "services/Ads.h"
#include "engine/Animation.h"
#include "engine/Audio.h"
#include "engine/Files.h"
#include "services/ShareSheet.h"
#include "engine/Ui.h"
#include "services/Settings.h"

namespace qm {
namespace {

constexpr double kFrameSeconds = 1.0 / 60;
constexpr int kStartFrameCap = 600;  // ten seconds of game time for a scene to start
constexpr int kCallbackFrames = 3;   // ad and share callbacks arrive at frame boundaries
constexpr int kDragSteps = 10;
constexpr float kRubStride = 10;     // beyond the engine's 5 px drag threshold
constexpr double kMaxWaitSeconds = 3600;

constexpr float kTolerance = 0.01f;

// A line the run cannot go on after.
struct StopError : ScriptError {
    using ScriptError::ScriptError;
};

using Words = std::vector<Token>;

struct Point {
    float x = 0, y = 0;
};

// What an expect saw: nothing when it passed.
struct Verdict {
    bool ok = true;
    std::string seen;
};
Verdict Pass() { return {}; }
Verdict Fail(std::string seen) { return {false, std::move(seen)}; }

std::string Quote(const std::string& s) {
    std::string q = "\"";
    for (char c : s) {
        if (c == '\n') q += "\\n";
        else if (c == '"' || c == '\\') q += std::string("\\") + c;
        else q += c;
    }
    return q + "\"";
}

std::string Trim(const std::string& s) {
    size_t from = s.find_first_not_of(" \t\r\n");
    if (from == std::string::npos) return {};
    return s.substr(from, s.find_last_not_of(" \t\r\n") - from + 1);
}

std::string Describe(const GameObject& o) { return "'" + o.Path() + "'"; }

std::string WhyInactive(const GameObject& o) {
    if (o.Destroying()) return "it is being destroyed";
    if (!o.ActiveSelf()) return "its own flag is off";
    for (const GameObject* p = o.Parent(); p; p = p->Parent())
        if (!p->ActiveSelf()) return "its parent " + Describe(*p) + " is hidden";
    return "it is not in a scene";
}

std::string Fmt(double v) {
    std::ostringstream s;
    s << v;
    return s.str();
}

class Session {
public:
    Session(Game& game, std::string scriptPath, std::ostream& out, long long frameCap)
        : game(game), scriptPath(std::move(scriptPath)), out(out), frameCap(frameCap) {}

    int Run();

private:
    struct Command {
        const char* usage;
        void (Session::*run)(const Words&);
    };
    struct Expectation {
        const char* usage;
        Verdict (Session::*check)(const Words&);
    };
    enum class Outcome { Ran, Passed, Failed, Refused, Stopped };
    static const std::map<std::string, Command>& Commands();
    static const std::map<std::string, Expectation>& Expectations();

    Engine& Eng() { return game.GameEngine(); }
    void Report(const std::string& what) { out << "line " << lineNumber << ": " << lineText << ": " << what << "\n"; }
    Outcome RunOne();  // the current line
    void RunLine(const Words& words);
    Verdict RunExpect(const Words& words);

    // Arguments
    [[noreturn]] void Usage() const { throw StopError(std::string("expected ") + usage); }
    void Arity(const Words& a, size_t lo, size_t hi) const {
        if (a.size() < lo || a.size() > hi) Usage();
    }
    double Number(const Token& t) const;
    long long Integer(const Token& t) const;
    bool OnOff(const Token& t) const;
    std::string FolderPath(const std::string& name);

    // Frames and input
    void Frames(long long n);
    void RunUntilStarted(const std::string& scene, const std::string& what);
    Resolved Find(const Token& ref);
    Point Touch(const Token& ref);
    void Press(Point p);
    void MoveTo(Point p);
    void Release();
    void DragPath(Point from, Point to);
    Resolved Object(const Token& ref);

    // Commands
    void Scene(const Words& a);
    void Restart(const Words& a);
    void Setting(const Words& a);
    void Tap(const Words& a);
    void PressCommand(const Words& a);
    void ReleaseCommand(const Words& a);
    void Drag(const Words& a);
    void Swipe(const Words& a);
    void Rub(const Words& a);
    void Wait(const Words& a);
    void FramesCommand(const Words& a);
    void Seed(const Words& a);
    void WindowCommand(const Words& a);
    void PadCommand(const Words& a);
    void Key(const Words& a);
    void SettingsCommand(const Words& a);
    void Input(const Words& a);
    void AdsCommand(const Words& a);
    void AdCommand(const Words& a);
    void ShareCommand(const Words& a);
    static std::string ShareTarget(const ShareSheet& sheet, const std::string& word);
    void Screenshot(const Words& a);

    // Expectations
    Verdict ExpectActive(const Words& a);
    Verdict ExpectInactive(const Words& a);
    Verdict ExpectMissing(const Words& a);
    Verdict ExpectShown(const Words& a);
    Verdict ExpectHidden(const Words& a);
    Verdict ExpectScene(const Words& a);
    Verdict ExpectQuit(const Words& a);
    Verdict ExpectSetting(const Words& a);
    Verdict ExpectText(const Words& a);
    Verdict ExpectTint(const Words& a);
    Verdict ExpectAlpha(const Words& a);
    Verdict ExpectPosition(const Words& a);
    Verdict ExpectScale(const Words& a);
    Verdict ExpectValue(const Words& a);
    Verdict ExpectCount(const Words& a);
    Verdict ExpectExactly(const Words& a);
    Verdict ExpectPlaying(const Words& a);
    Verdict ExpectPlays(const Words& a);
    Verdict ExpectLog(const Words& a);
    Verdict ExpectNoLog(const Words& a);
    Verdict ExpectLogCount(const Words& a);
    Verdict ExpectMusic(const Words& a);
    Verdict ExpectPng(const Words& a);
    Verdict ExpectFocus(const Words& a);

    Graphic& GraphicOf(GameObject& o);
    const Component* OneLive(const std::string& className);
    Animator& AnimatorOf(GameObject& o);
    std::string MusicState();

    Game& game;
    std::string scriptPath;
    std::ostream& out;
    int lineNumber = 0;
    long long framesRun = 0, frameCap;
    std::string lineText;
    const char* usage = "";
    Point pointer;  // where the finger last was, for `release`
};

const std::map<std::string, Session::Command>& Session::Commands() {
    static const std::map<std::string, Command> table = {
        {"scene", {"scene NAME", &Session::Scene}},
        {"restart", {"restart", &Session::Restart}},
        {"setting", {"setting KEY VALUE | setting KEY absent", &Session::Setting}},
        {"tap", {"tap REF | tap X Y", &Session::Tap}},
        {"press", {"press REF", &Session::PressCommand}},
        {"release", {"release", &Session::ReleaseCommand}},
        {"drag", {"drag REF REF2 | drag REF DX DY | drag X Y X2 Y2", &Session::Drag}},
        {"swipe", {"swipe DX | swipe X Y DX", &Session::Swipe}},
        {"rub", {"rub REF N | rub X Y N", &Session::Rub}},
        {"wait", {"wait SECONDS", &Session::Wait}},
        {"frames", {"frames N", &Session::FramesCommand}},
        {"seed", {"seed N", &Session::Seed}},
        {"window", {"window focus off|on | window minimised on|off", &Session::WindowCommand}},
        {"key", {"key escape | key NAME (tab, shift+tab, left, right, up, down, return, space, pageup, pagedown, or any SDL key name)", &Session::Key}},
        {"settings", {"settings clear", &Session::SettingsCommand}},
        {"input", {"input down|move|up X Y | input key NAME | input pad BUTTON", &Session::Input}},
        {"pad", {"pad BUTTON (dpup, dpdown, dpleft, dpright, a, b, leftshoulder, rightshoulder)", &Session::PadCommand}},
        {"ads", {"ads fill on|off | ads latency SECONDS", &Session::AdsCommand}},
        {"ad", {"ad watch | ad close", &Session::AdCommand}},
        {"share", {"share TARGET | share cancel", &Session::ShareCommand}},
        {"screenshot", {"screenshot FILE", &Session::Screenshot}},
    };
    return table;
}

const std::map<std::string, Session::Expectation>& Session::Expectations() {
    static const std::map<std::string, Expectation> table = {
        {"active", {"expect active REF", &Session::ExpectActive}},
        {"inactive", {"expect inactive REF", &Session::ExpectInactive}},
        {"missing", {"expect missing REF", &Session::ExpectMissing}},
        {"shown", {"expect shown REF", &Session::ExpectShown}},
        {"hidden", {"expect hidden REF", &Session::ExpectHidden}},
        {"scene", {"expect scene NAME", &Session::ExpectScene}},
        {"quit", {"expect quit", &Session::ExpectQuit}},
        {"setting", {"expect setting KEY VALUE | expect setting KEY absent", &Session::ExpectSetting}},
        {"text", {"expect text REF \"TEXT\"", &Session::ExpectText}},
        {"tint", {"expect tint REF R G B A", &Session::ExpectTint}},
        {"alpha", {"expect alpha REF A", &Session::ExpectAlpha}},
        {"position", {"expect position REF X Y", &Session::ExpectPosition}},
        {"scale", {"expect scale REF X Y", &Session::ExpectScale}},
        {"value", {"expect value CLASS.FIELD VALUE", &Session::ExpectValue}},
        {"count", {"expect count NAME N", &Session::ExpectCount}},
        {"exactly", {"expect exactly N REF...", &Session::ExpectExactly}},
        {"playing", {"expect playing REF STATE", &Session::ExpectPlaying}},
        {"plays", {"expect plays REF STATE N", &Session::ExpectPlays}},
        {"log", {"expect log \"TEXT\"", &Session::ExpectLog}},
        {"nolog", {"expect nolog \"TEXT\"", &Session::ExpectNoLog}},
        {"logcount", {"expect logcount \"TEXT\" N", &Session::ExpectLogCount}},
        {"music", {"expect music playing|paused|none", &Session::ExpectMusic}},
        {"png", {"expect png PATH W H", &Session::ExpectPng}},
        {"focus", {"expect focus REF | expect focus none", &Session::ExpectFocus}},
    };
    return table;
}

// --- the run ---

int Session::Run() {
    std::string text, error;
    if (!ReadFile(scriptPath, FileCap::Script, text, error)) {
        if (error.rfind("cannot read ", 0) == 0) error.insert(12, "script ");  // "cannot read script PATH: why"
        out << error << "\n0 passed, 0 failed\n";
        return 2;
    }
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    if (!lines.empty() && lines[0].rfind("\xEF\xBB\xBF", 0) == 0) lines[0].erase(0, 3);

    // A recording whose run ended in a crash or a kill has no closing lines: say so, so a replay
    // that "passes" is not taken for the whole story.
    auto starts = [&](const std::string& l, const char* with) { return Trim(l).rfind(with, 0) == 0; };
    if (!lines.empty() && starts(lines[0], kRecordingFirstLine) &&
        std::none_of(lines.begin(), lines.end(), [&](const std::string& l) { return starts(l, kRecordingEndLine); }))
        out << "note: this recording has no end: the recorded run did not finish cleanly, so it replays only up to "
               "where it stopped\n";

    int passed = 0, failed = 0;
    bool refused = false;
    try {
        RunUntilStarted(Eng().ActiveSceneName(), "the title scene");  // as after `restart`
    } catch (const std::exception& e) {
        out << e.what() << "\n0 passed, 0 failed\n";
        return 2;
    }
    for (size_t i = 0; i < lines.size(); ++i) {
        lineNumber = static_cast<int>(i + 1);
        lineText = Trim(lines[i]);
        switch (RunOne()) {
            case Outcome::Ran: break;
            case Outcome::Passed: ++passed; break;
            case Outcome::Failed: ++failed; break;
            case Outcome::Refused: refused = true; break;
            case Outcome::Stopped:
                if (i + 1 < lines.size())
                    out << "stopped at line " << lineNumber << ": the remaining " << lines.size() - i - 1
                        << " lines were not run\n";
                out << passed << " passed, " << failed << " failed\n";
                return 2;
        }
    }
    out << passed << " passed, " << failed << " failed\n";
    return failed || refused ? 1 : 0;
}

Session::Outcome Session::RunOne() {
    // Decided before the words, so an expect whose quotes do not close still counts as one.
    bool isExpect = lineText.rfind("expect", 0) == 0 &&
                    (lineText.size() == 6 || std::isspace(static_cast<unsigned char>(lineText[6])));
    try {
        Words words;
        try {
            words = TokenizeLine(lineText);
        } catch (const ScriptError& e) {
            throw StopError(e.what());
        }
        if (words.empty()) return Outcome::Ran;
        if (!isExpect) {
            RunLine(words);
            return Outcome::Ran;
        }
        Verdict v = RunExpect(words);
        if (v.ok) return Outcome::Passed;
        Report(v.seen);
        return Outcome::Failed;
    } catch (const StopError& e) {
        Report(e.what());
        return isExpect ? Outcome::Failed : Outcome::Stopped;
    } catch (const ScriptError& e) {
        Report(e.what());
        return isExpect ? Outcome::Failed : Outcome::Refused;
    } catch (const std::exception& e) {
        // The game itself threw out of a frame: nothing after this is trustworthy.
        Report(std::string("the game failed: ") + e.what());
        return Outcome::Stopped;
    }
}

void Session::RunLine(const Words& words) {
    auto it = Commands().find(words[0].text);
    if (it == Commands().end()) throw StopError("unknown command '" + words[0].text + "'");
    usage = it->second.usage;
    (this->*it->second.run)(Words(words.begin() + 1, words.end()));
}

Verdict Session::RunExpect(const Words& words) {
    if (words.size() < 2) throw StopError("expected expect KIND ... (a kind such as active, text or scene)");
    auto it = Expectations().find(words[1].text);
    if (it == Expectations().end()) throw StopError("unknown expectation '" + words[1].text + "'");
    usage = it->second.usage;
    return (this->*it->second.check)(Words(words.begin() + 2, words.end()));
}

// --- arguments ---

double Session::Number(const Token& t) const {
    double v = 0;
    const char* end = t.text.data() + t.text.size();
    auto [p, ec] = std::from_chars(t.text.data(), end, v);
    if (ec != std::errc() || p != end || !std::isfinite(v))
        throw StopError("'" + t.text + "' is not a number (expected " + usage + ")");
    return v;
}

long long Session::Integer(const Token& t) const {
    long long v = 0;
    const char* end = t.text.data() + t.text.size();
    auto [p, ec] = std::from_chars(t.text.data(), end, v);
    if (ec != std::errc() || p != end) throw StopError("'" + t.text + "' is not an integer (expected " + usage + ")");
    return v;
}

bool Session::OnOff(const Token& t) const {
    if (t.text == "on") return true;
    if (t.text == "off") return false;
    Usage();
}

std::string Session::FolderPath(const std::string& name) {
    static const std::pair<const char*, std::string EngineConfig::*> folders[] = {
        {"cache:", &EngineConfig::cacheDir}, {"data:", &EngineConfig::dataDir}};
    for (auto& [prefix, dir] : folders)
        if (name.rfind(prefix, 0) == 0) return Eng().Config().*dir + "/" + name.substr(std::strlen(prefix));
    return name;
}

// --- frames and input ---

// Once the game has quit (the back key, the window closed, a signal) no more frames run.
void Session::Frames(long long n) {
    for (long long i = 0; i < n && !game.Quit(); ++i) {
        if (++framesRun > frameCap)
            throw StopError("the run has played " + Fmt(frameCap / 60.0) + " seconds of game time, the most a script may");
        game.Step(kFrameSeconds);
    }
}

void Session::RunUntilStarted(const std::string& scene, const std::string& what) {
    for (int i = 0; i < kStartFrameCap; ++i) {
        if (Eng().SceneStarted() && Eng().ActiveSceneName() == scene) return;
        Frames(1);
    }
    if (Eng().SceneStarted() && Eng().ActiveSceneName() == scene) return;
    throw StopError(what + " did not start within " + std::to_string(kStartFrameCap) + " frames (the active scene is '" +
                    Eng().ActiveSceneName() + "')");
}

Resolved Session::Find(const Token& ref) { return Resolve(Eng(), ParseRef(ref.text)); }

Resolved Session::Object(const Token& ref) {
    Resolved r = Find(ref);
    if (!r.object) throw ScriptError(ref.text + " is missing: " + r.why);
    return r;
}

// The centre of an active element; a finger cannot touch what is not shown.
Point Session::Touch(const Token& ref) {
    GameObject& o = *Object(ref).object;
    if (!o.ActiveInScene())
        throw ScriptError(ref.text + " (" + Describe(o) + ") is not active in the scene: " + WhyInactive(o));
    Rect r = Eng().ViewportRect(o);
    Point p{r.x + r.w / 2, r.y + r.h / 2};
    // Where no finger can reach, a script must not either: swipe the room first.
    if (p.x < 0 || p.y < 0 || p.x >= Eng().ViewportWidth() || p.y >= Eng().ViewportHeight())
        throw ScriptError(ref.text + " (" + Describe(o) + "): its centre (" + Fmt(p.x) + ", " + Fmt(p.y) +
                          ") is outside the viewport");
    return p;
}

void Session::Press(Point p) {
    game.Pointer(PointerAction::Down, p.x, p.y);
    pointer = p;
    Frames(1);
}

void Session::MoveTo(Point p) {
    game.Pointer(PointerAction::Move, p.x, p.y);
    pointer = p;
    Frames(1);
}

void Session::Release() {
    long long loads = Eng().SceneLoadCount();
    game.Pointer(PointerAction::Up, pointer.x, pointer.y);
    Frames(1);
    // A button that loads a scene: like `scene`, the next line meets it started.
    if (Eng().SceneLoadCount() != loads) RunUntilStarted(Eng().ActiveSceneName(), "scene '" + Eng().ActiveSceneName() + "'");
}

void Session::DragPath(Point from, Point to) {
    Press(from);
    for (int i = 1; i <= kDragSteps; ++i) {
        float t = static_cast<float>(i) / kDragSteps;
        MoveTo({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
    }
    Release();
}

// --- commands ---

void Session::Scene(const Words& a) {
    Arity(a, 1, 1);
    const std::string& name = a[0].text;
    if (!Eng().SceneExists(name)) throw StopError("there is no scene '" + name + "'");
    game.NoteSceneLoad("scene " + name, Engine::SceneName(name));
    Eng().LoadScene(name);
    RunUntilStarted(Engine::SceneName(name), "scene '" + name + "'");
}

void Session::Restart(const Words& a) {
    Arity(a, 0, 0);
    game.Restart();
    pointer = {};
    RunUntilStarted(Eng().Config().firstScene, "the title scene '" + Eng().Config().firstScene + "'");
}

void Session::Setting(const Words& a) {
    Arity(a, 2, 2);
    Settings& s = Eng().Service<Settings>();
    if (a[1].text == "absent") s.Delete(a[0].text);
    else {
        long long v = Integer(a[1]);
        if (v < INT32_MIN || v > INT32_MAX) throw StopError("a setting is a 32-bit integer, not " + a[1].text);
        s.SetInt(a[0].text, static_cast<int>(v));
    }
    game.Note("setting " + a[0].text + " " + a[1].text);
    if (!s.Save()) throw ScriptError("the settings could not be written to " + s.Path());
}

void Session::Tap(const Words& a) {
    Arity(a, 1, 2);
    Point p = a.size() == 1 ? Touch(a[0]) : Point{static_cast<float>(Number(a[0])), static_cast<float>(Number(a[1]))};
    Press(p);
    Release();
}

void Session::PressCommand(const Words& a) {
    Arity(a, 1, 1);
    Press(Touch(a[0]));
}

void Session::ReleaseCommand(const Words& a) {
    Arity(a, 0, 0);
    if (!Eng().PointerHeld()) throw ScriptError("nothing is pressed");
    Release();
}

void Session::Drag(const Words& a) {
    Arity(a, 2, 4);
    auto num = [&](size_t i) { return static_cast<float>(Number(a[i])); };
    Point from, to;
    if (a.size() == 4) {
        from = {num(0), num(1)};
        to = {num(2), num(3)};
    } else if (a.size() == 3) {
        from = Touch(a[0]);
        to = {from.x + num(1), from.y + num(2)};
    } else {
        from = Touch(a[0]);
        to = Touch(a[1]);
    }
    DragPath(from, to);
}

void Session::Swipe(const Words& a) {
    if (a.size() != 1 && a.size() != 3) Usage();
    Point from{Eng().ViewportWidth() / 2.f, Eng().ViewportHeight() / 2.f};
    if (a.size() == 3) from = {static_cast<float>(Number(a[0])), static_cast<float>(Number(a[1]))};
    DragPath(from, {from.x + static_cast<float>(Number(a.back())), from.y});
}

void Session::Rub(const Words& a) {
    Arity(a, 2, 3);
    long long n = Integer(a.back());
    if (n < 0 || n > kMaxWaitSeconds / kFrameSeconds)
        throw StopError("rub takes 0 to " + Fmt(kMaxWaitSeconds / kFrameSeconds) + " moves, not " + a.back().text);
    Point p = a.size() == 2 ? Touch(a[0]) : Point{static_cast<float>(Number(a[0])), static_cast<float>(Number(a[1]))};
    Press(p);
    // Alternating sides of the press point: the first move passes the drag threshold and
    // every later one differs from the one before, so each move is one drag notification.
    for (long long i = 0; i < n; ++i) MoveTo({p.x + (i % 2 == 0 ? kRubStride : -kRubStride), p.y});
    Release();
}

void Session::Wait(const Words& a) {
    Arity(a, 1, 1);
    double s = Number(a[0]);
    if (s < 0 || s > kMaxWaitSeconds)
        throw StopError("a wait is between 0 and " + Fmt(kMaxWaitSeconds) + " seconds, not " + a[0].text);
    Frames(static_cast<long long>(std::ceil(s * 60 - 1e-9)));  // whole frames of 1/60 s
}

void Session::FramesCommand(const Words& a) {
    Arity(a, 1, 1);
    long long n = Integer(a[0]);
    if (n < 0 || n > kMaxWaitSeconds / kFrameSeconds)
        throw StopError("frames is between 0 and " + Fmt(kMaxWaitSeconds / kFrameSeconds) + ", not " + a[0].text);
    Frames(n);
}

// The window as the desktop leaves it: unfocused or minimised, the game holds still. One frame
// runs, as for a key.
void Session::WindowCommand(const Words& a) {
    Arity(a, 2, 2);
    bool on = OnOff(a[1]);
    if (a[0].text == "focus") game.SetFocused(on);
    else if (a[0].text == "minimised") game.SetMinimised(on);
    else Usage();
    Frames(1);
}

void Session::Seed(const Words& a) {
    Arity(a, 1, 1);
    uint64_t n = 0;
    const std::string& t = a[0].text;
    auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), n);
    if (ec != std::errc() || p != t.data() + t.size()) throw StopError("'" + t + "' is not a seed (an integer from 0)");
    game.Seed(n);
}

std::string KnownKeys() {
    std::string all;
    for (const std::string& k : KeyboardPlay::KeyNames()) all += (all.empty() ? "" : ", ") + k;
    return all;
}

std::string PadNames() {
    std::string all;
    for (const auto& [button, key] : Game::PadButtons()) all += (all.empty() ? "" : ", ") + button;
    return all;
}

// Escape is the back key and runs one frame, as it always has. The keys of keyboard play run
// until the finger they play (a tap, a drop, a swipe) is over, and like a tap until a scene
// they load has started.
void Session::Key(const Words& a) {
    Arity(a, 1, 1);
    std::string name = a[0].text;
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    long long loads = Eng().SceneLoadCount();
    if (!game.Key(name)) {
        if (!IsKeyName(name) || name.find('+') != std::string::npos)
            throw StopError("unknown key '" + a[0].text + "' (the keys are " + KnownKeys() + ", or any other by its SDL name)");
        // A key the game does not use goes by, as in the window; F12 saves a screenshot there too.
        if (name == "f12") game.SaveNumberedScreenshot();
        Frames(1);
        return;
    }
    Frames(1);
    if (name == "escape") return;
    for (int i = 0; game.Keys().Busy() && !game.Quit() && i < kStartFrameCap; ++i) Frames(1);
    if (Eng().SceneLoadCount() != loads) RunUntilStarted(Eng().ActiveSceneName(), "scene '" + Eng().ActiveSceneName() + "'");
}

// A game controller's button, as a player presses it: like a key, it runs until what it set
// going (a tap, a swipe) has played out.
void Session::PadCommand(const Words& a) {
    Arity(a, 1, 1);
    long long loads = Eng().SceneLoadCount();
    if (!game.Pad(a[0].text)) throw StopError("unknown pad button '" + a[0].text + "' (the buttons are " + PadNames() + ")");
    Frames(1);
    if (a[0].text == "b") return;
    for (int i = 0; game.Keys().Busy() && !game.Quit() && i < kStartFrameCap; ++i) Frames(1);
    if (Eng().SceneLoadCount() != loads) RunUntilStarted(Eng().ActiveSceneName(), "scene '" + Eng().ActiveSceneName() + "'");
}

// Every stored setting goes, as on a first run; the running game reads storage when it next looks.
void Session::SettingsCommand(const Words& a) {
    Arity(a, 1, 1);
    if (a[0].text != "clear") Usage();
    Settings& s = Eng().Service<Settings>();
    std::vector<std::string> keys;
    for (auto& [key, value] : s.Values()) keys.push_back(key);
    for (const std::string& key : keys) s.Delete(key);
    game.Note("settings clear");
    if (!s.Save()) throw ScriptError("the settings could not be written to " + s.Path());
}

// What --record writes: input handed to the game for the next frame, exactly, running none.
// Points are canvas units from the canvas's top-left corner, whatever the viewport's size.
void Session::Input(const Words& a) {
    if (a.empty()) Usage();
    const std::string& kind = a[0].text;
    if (kind == "key") {
        Arity(a, 2, 2);
        if (!game.Key(a[1].text)) throw StopError("unknown key '" + a[1].text + "' (the keys are " + KnownKeys() + ")");
        return;
    }
    if (kind == "pad") {
        Arity(a, 2, 2);
        if (!game.Pad(a[1].text)) throw StopError("unknown pad button '" + a[1].text + "' (the buttons are " + PadNames() + ")");
        return;
    }
    static const std::map<std::string, PointerAction> actions = {
        {"down", PointerAction::Down}, {"move", PointerAction::Move}, {"up", PointerAction::Up}};
    auto it = actions.find(kind);
    if (it == actions.end() || a.size() != 3) Usage();
    double x = Number(a[1]), y = Number(a[2]);
    double s = Eng().ScaleFactor();
    Point p{static_cast<float>((x - Engine::kCanvasWidth / 2) * s + Eng().ViewportWidth() / 2.0),
            static_cast<float>((y - Engine::kCanvasHeight / 2) * s + Eng().ViewportHeight() / 2.0)};
    game.Pointer(it->second, p.x, p.y);
    pointer = p;
}

void Session::AdsCommand(const Words& a) {
    Arity(a, 2, 2);
    if (a[0].text == "fill") {
        Eng().Service<AdService>().SetFill(OnOff(a[1]));
    } else if (a[0].text == "latency") {
        double s = Number(a[1]);
        if (s < 0) throw StopError("the ad latency cannot be negative");
        Eng().Service<AdService>().SetLatency(s);
    } else {
        Usage();
    }
}

void Session::AdCommand(const Words& a) {
    Arity(a, 1, 1);
    bool watch = a[0].text == "watch";
    if (!watch && a[0].text != "close") Usage();
    AdService& ads = Eng().Service<AdService>();
    if (!ads.Showing()) throw ScriptError("no ad is showing");
    if (watch) ads.WatchToEnd();
    else ads.CloseEarly();
    Frames(kCallbackFrames);
}

void Session::ShareCommand(const Words& a) {
    Arity(a, 1, 1);
    ShareSheet& sheet = Eng().Service<ShareSheet>();
    if (!sheet.Open()) throw ScriptError("the share sheet is not open");
    if (a[0].text == "cancel") {
        sheet.Cancel();
    } else {
        std::string error, target = ShareTarget(sheet, a[0].text);
        if (!sheet.Answer(target, error)) throw ScriptError("the share sheet refused '" + a[0].text + "': " + error);
    }
    Frames(kCallbackFrames);
}

// A target by its id, or by a word that names one offered target only ("save", "pictures",
// "copy", "clipboard", "viewer"), so scripts need not spell the ids.
std::string Session::ShareTarget(const ShareSheet& sheet, const std::string& word) {
    if (sheet.Offers(word)) return word;
    static const std::pair<const char*, const char*> names[] = {
        {"save-pictures", "save pictures picture save-to-pictures"},
        {"open", "viewer view open-with"},
        {"copy-path", "copy path clipboard copy-file-path"}};
    std::string found;
    for (auto& [id, words] : names) {
        std::string all = std::string(" ") + words + " ";
        if (sheet.Offers(id) && all.find(" " + word + " ") != std::string::npos) {
            if (!found.empty()) return word;  // ambiguous: let the sheet refuse it
            found = id;
        }
    }
    return found.empty() ? word : found;
}

void Session::Screenshot(const Words& a) {
    Arity(a, 1, 1);
    std::string path = FolderPath(a[0].text);
    std::error_code ec;
    auto parent = std::filesystem::path(path).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    std::string error;
    if (!game.SaveScreenshot(path, error)) throw ScriptError("no screenshot written to " + path + ": " + error);
}

// --- expectations ---

Verdict Session::ExpectActive(const Words& a) {
    Arity(a, 1, 1);
    Resolved r = Find(a[0]);
    if (!r.object) return Fail("missing: " + r.why);
    if (!r.object->ActiveInScene()) return Fail(Describe(*r.object) + " is not active in the scene: " + WhyInactive(*r.object));
    return Pass();
}

Verdict Session::ExpectInactive(const Words& a) {
    Arity(a, 1, 1);
    Resolved r = Find(a[0]);
    if (!r.object) return Fail("missing: " + r.why);
    if (r.object->ActiveInScene()) return Fail(Describe(*r.object) + " is active in the scene");
    return Pass();
}

Verdict Session::ExpectMissing(const Words& a) {
    Arity(a, 1, 1);
    Resolved r = Find(a[0]);
    if (r.object)
        return Fail("it is " + Describe(*r.object) + (r.object->ActiveInScene() ? ", active" : ", inactive"));
    return Pass();
}

Verdict Session::ExpectShown(const Words& a) {
    Arity(a, 1, 1);
    GameObject& o = *Object(a[0]).object;
    return o.ActiveSelf() ? Pass() : Fail(Describe(o) + " has its own flag off");
}

Verdict Session::ExpectHidden(const Words& a) {
    Arity(a, 1, 1);
    GameObject& o = *Object(a[0]).object;
    return !o.ActiveSelf() ? Pass() : Fail(Describe(o) + " has its own flag on");
}

Verdict Session::ExpectScene(const Words& a) {
    Arity(a, 1, 1);
    if (Engine::SceneName(a[0].text) == Eng().ActiveSceneName()) return Pass();
    return Fail("the active scene is '" + Eng().ActiveSceneName() + "'");
}

Verdict Session::ExpectQuit(const Words& a) {
    Arity(a, 0, 0);
    return Eng().QuitRequested() ? Pass() : Fail("the game has not quit");
}

Verdict Session::ExpectSetting(const Words& a) {
    Arity(a, 2, 2);
    bool wantAbsent = a[1].text == "absent";
    long long want = wantAbsent ? 0 : Integer(a[1]);
    // What storage holds, not what the running game has in memory.
    Log scratch;
    scratch.echoLevel = LogLevel::Error;
    Settings stored(Eng().Service<Settings>().Path(), scratch, false);
    std::string seen = stored.Has(a[0].text) ? "the stored value is " + std::to_string(stored.GetInt(a[0].text, 0))
                                             : "it is not stored";
    if (wantAbsent) return stored.Has(a[0].text) ? Fail(seen) : Pass();
    return stored.Has(a[0].text) && stored.GetInt(a[0].text, 0) == want ? Pass() : Fail(seen);
}

Verdict Session::ExpectText(const Words& a) {
    Arity(a, 2, 2);
    GameObject& o = *Object(a[0]).object;
    auto* t = o.Get<Text>();
    if (!t) return Fail(Describe(o) + " has no Text");
    return t->text == a[1].text ? Pass() : Fail("the text is " + Quote(t->text));
}

Graphic& Session::GraphicOf(GameObject& o) {
    Graphic* g = o.Get<Image>();
    if (!g) g = o.Get<Graphic>();
    if (!g) throw ScriptError(Describe(o) + " has no Image");
    return *g;
}

Verdict Session::ExpectTint(const Words& a) {
    Arity(a, 4, 5);
    uint8_t want[4] = {255, 255, 255, 255};
    for (size_t i = 1; i < a.size(); ++i) {
        long long v = Integer(a[i]);
        if (v < 0 || v > 255) throw StopError("a colour channel is 0 to 255, not " + a[i].text);
        want[i - 1] = static_cast<uint8_t>(v);
    }
    Color32 c = GraphicOf(*Object(a[0]).object).color;
    if (c == Color32{want[0], want[1], want[2], want[3]}) return Pass();
    return Fail("the tint is " + std::to_string(c.r) + " " + std::to_string(c.g) + " " + std::to_string(c.b) + " " +
                std::to_string(c.a));
}

Verdict Session::ExpectAlpha(const Words& a) {
    Arity(a, 2, 2);
    double want = Number(a[1]);
    float alpha = GraphicOf(*Object(a[0]).object).Alpha();
    return std::abs(alpha - want) <= kTolerance + 1e-6 ? Pass() : Fail("the alpha is " + Fmt(alpha));
}

Verdict Session::ExpectPosition(const Words& a) {
    Arity(a, 3, 3);
    double x = Number(a[1]), y = Number(a[2]);
    Vec2 p = Object(a[0]).object->AnchoredPosition();
    if (std::abs(p.x - x) <= kTolerance + 1e-6 && std::abs(p.y - y) <= kTolerance + 1e-6) return Pass();
    return Fail("the position is " + Fmt(p.x) + " " + Fmt(p.y));
}

Verdict Session::ExpectScale(const Words& a) {
    Arity(a, 3, 3);
    double x = Number(a[1]), y = Number(a[2]);
    Vec3 s = Object(a[0]).object->LocalScale();
    if (std::abs(s.x - x) <= kTolerance + 1e-6 && std::abs(s.y - y) <= kTolerance + 1e-6) return Pass();
    return Fail("the scale is " + Fmt(s.x) + " " + Fmt(s.y));
}

// The component a field is read from: the only one of its class in the tree, or the only one
// of them active in the scene when several are there.
const Component* Session::OneLive(const std::string& className) {
    std::vector<const Component*> all, active;
    Eng().ForEachObject([&](GameObject& o) {
        for (auto& c : o.Components())
            if (c->Type() && c->Type()->name == className) {
                all.push_back(c.get());
                if (o.ActiveInScene()) active.push_back(c.get());
            }
    });
    if (all.size() == 1) return all.front();
    if (active.size() == 1) return active.front();
    if (all.empty()) throw ScriptError("there is no " + className + " component");
    throw ScriptError("there are " + std::to_string(all.size()) + " " + className + " components (" +
                      std::to_string(active.size()) + " active in the scene); a value is read from exactly one");
}

Verdict Session::ExpectValue(const Words& a) {
    Arity(a, 2, 2);
    const std::string& ref = a[0].text;
    size_t dot = ref.find('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == ref.size()) Usage();
    std::string className = ref.substr(0, dot), member = ref.substr(dot + 1);
    const TypeInfo* type = Eng().Types().Find(className);
    if (!type) throw ScriptError("no component class named '" + className + "' is registered");
    const FieldInfo* field = type->Field(member);
    if (!field) throw ScriptError(className + " has no registered field '" + member + "'");
    FieldValue v = field->get(field->isStatic ? nullptr : OneLive(className));

    const Token& want = a[1];
    if (auto* i = std::get_if<long long>(&v))
        return *i == Integer(want) ? Pass() : Fail(ref + " is " + std::to_string(*i));
    if (auto* d = std::get_if<double>(&v))
        return std::abs(*d - Number(want)) <= kTolerance + 1e-6 ? Pass() : Fail(ref + " is " + Fmt(*d));
    if (auto* b = std::get_if<bool>(&v)) {
        if (want.text != "true" && want.text != "false") throw StopError(ref + " is true or false, not " + want.text);
        return *b == (want.text == "true") ? Pass() : Fail(ref + " is " + (*b ? "true" : "false"));
    }
    if (auto* s = std::get_if<std::string>(&v))
        return *s == want.text ? Pass() : Fail(ref + " is " + Quote(*s));
    // An object field by the name of what it holds, `none` when empty.
    if (auto* o = std::get_if<GameObject*>(&v)) {
        std::string held = *o ? (*o)->Name() : "none";
        return held == want.text ? Pass() : Fail(ref + " holds " + (*o ? Describe(**o) : "nothing"));
    }
    throw ScriptError(ref + (std::holds_alternative<std::monostate>(v) ? " has no readable value"
                             : std::holds_alternative<Color32>(v) ? " is a colour (expect tint reads one)"
                                                                   : " is an array of objects"));
}

Verdict Session::ExpectCount(const Words& a) {
    Arity(a, 2, 2);
    long long want = Integer(a[1]);
    long long n = 0;
    Eng().ForEachObject([&](GameObject& o) {
        if (o.Name() == a[0].text && o.ActiveInScene()) ++n;
    });
    return n == want ? Pass() : Fail(std::to_string(n) + " active objects are named '" + a[0].text + "'");
}

Verdict Session::ExpectExactly(const Words& a) {
    if (a.size() < 2) Usage();
    long long want = Integer(a[0]);
    std::string active;
    long long n = 0;
    for (size_t i = 1; i < a.size(); ++i) {
        Resolved r = Find(a[i]);
        if (r.object && r.object->ActiveInScene()) {
            ++n;
            active += (active.empty() ? "" : ", ") + a[i].text;
        }
    }
    if (n == want) return Pass();
    return Fail(std::to_string(n) + " are active" + (active.empty() ? "" : ": " + active));
}

Animator& Session::AnimatorOf(GameObject& o) {
    auto* anim = o.Get<Animator>();
    if (!anim) throw ScriptError(Describe(o) + " has no Animator");
    return *anim;
}

Verdict Session::ExpectPlaying(const Words& a) {
    Arity(a, 2, 2);
    const std::string& last = AnimatorOf(*Object(a[0]).object).LastRequested();
    if (last == a[1].text) return Pass();
    return Fail(last.empty() ? "it was never told to play" : "the last state it was told to play is '" + last + "'");
}

Verdict Session::ExpectPlays(const Words& a) {
    Arity(a, 3, 3);
    long long want = Integer(a[2]);
    int n = AnimatorOf(*Object(a[0]).object).PlayCount(a[1].text);
    return n == want ? Pass() : Fail("it was told to play '" + a[1].text + "' " + std::to_string(n) + " times");
}

Verdict Session::ExpectLog(const Words& a) {
    Arity(a, 1, 1);
    if (Eng().Logger().Contains(a[0].text)) return Pass();
    const auto& tail = Eng().Logger().Tail();
    std::string seen = "no log line contains it";
    if (!tail.empty()) seen += "; the last is " + Quote(tail.back());
    return Fail(seen);
}

Verdict Session::ExpectNoLog(const Words& a) {
    Arity(a, 1, 1);
    for (const auto& l : Eng().Logger().Tail())
        if (l.find(a[0].text) != std::string::npos) return Fail("logged: " + Quote(l));
    return Pass();
}

// Counted from the start of the active scene's load, so what an earlier scene logged does not count.
Verdict Session::ExpectLogCount(const Words& a) {
    Arity(a, 2, 2);
    long long want = Integer(a[1]);
    long long n = Eng().Logger().CountSince(Eng().SceneLogMark(), a[0].text);
    return n == want ? Pass() : Fail(std::to_string(n) + " log lines since the scene started contain it");
}

// The one music object is the class-wide `instance` of BGSound; its audio source says the rest.
std::string Session::MusicState() {
    const TypeInfo* type = Eng().Types().Find("BGSound");
    if (!type) return "none";
    const FieldInfo* field = type->Field("instance");
    if (!field || !field->isStatic) return "none";
    FieldValue v = field->get(nullptr);
    auto* music = std::get_if<GameObject*>(&v);
    if (!music || !*music) return "none";
    auto* source = (*music)->Get<AudioSource>();
    if (!source) return "none";
    switch (source->State()) {
        case AudioState::Playing: return "playing";
        case AudioState::Paused: return "paused";
        case AudioState::Stopped: return "stopped";
    }
    return "none";
}

Verdict Session::ExpectMusic(const Words& a) {
    Arity(a, 1, 1);
    const std::string& want = a[0].text;
    if (want != "playing" && want != "paused" && want != "none") Usage();
    std::string state = MusicState();
    // A music object that never started is silent: it counts as paused.
    bool ok = state == want || (want == "paused" && state == "stopped");
    return ok ? Pass() : Fail("the music is " + state);
}

Verdict Session::ExpectPng(const Words& a) {
    Arity(a, 3, 3);
    long long w = Integer(a[1]), h = Integer(a[2]);
    std::string path = FolderPath(a[0].text);
    std::string bytes, error;
    switch (ReadRegularFile(path, FileCap::Image, bytes, error)) {
        case ReadStatus::Ok: break;
        case ReadStatus::Missing: return Fail("there is no file " + path);
        case ReadStatus::Refused: return Fail(error);
    }
    unsigned char head[24] = {};
    std::memcpy(head, bytes.data(), std::min(bytes.size(), sizeof head));
    static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (bytes.size() < 24 || std::memcmp(head, signature, 8) != 0 || std::memcmp(head + 12, "IHDR", 4) != 0)
        return Fail(path + " is not a PNG");
    auto be32 = [&](int at) {
        return (long long)head[at] << 24 | (long long)head[at + 1] << 16 | (long long)head[at + 2] << 8 | head[at + 3];
    };
    long long fw = be32(16), fh = be32(20);
    if (fw == w && fh == h) return Pass();
    return Fail(path + " is " + std::to_string(fw) + " x " + std::to_string(fh));
}

Verdict Session::ExpectFocus(const Words& a) {
    Arity(a, 1, 1);
    GameObject* on = game.Keys().Focused();
    std::string seen = on ? "the ring is on " + Describe(*on) : game.Keys().RingShown() ? "the ring is on no element" : "no ring is shown";
    if (a[0].text == "none") return on ? Fail(seen) : Pass();
    GameObject& want = *Object(a[0]).object;
    return on == &want ? Pass() : Fail(seen);
}

}  // namespace

int RunScript(Game& game, const std::string& scriptPath, std::ostream& out, long long frameCap) {
    return Session(game, scriptPath, out, frameCap).Run();
}

}  // namespace qm
