#pragma once
// One run of a play script: the lines, the game they play, and what the commands share. The
// commands live by what they do: driver/Input.cpp (the finger, keys and the window),
// driver/Expectations.cpp, driver/SceneCommands.cpp (scenes, settings, time and the services),
// driver/Files.cpp; driver/Commands.cpp is the list of them all, which the help and the README
// are made from.

#include <iosfwd>
#include <string>
#include <vector>

#include "app/Script.h"
#include "engine/Math.h"

namespace qm {

class Animator;
class Component;
class Engine;
class Game;
class GameObject;
class Graphic;
class ShareSheet;

namespace driver {

inline constexpr double kFrameSeconds = 1.0 / 60;
inline constexpr int kStartFrameCap = 600;  // ten seconds of game time for a scene to start
inline constexpr double kMaxWaitSeconds = 3600;
inline constexpr float kTolerance = 0.01f;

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
inline Verdict Pass() { return {}; }
inline Verdict Fail(std::string seen) { return {false, std::move(seen)}; }

std::string Quote(const std::string& s);
std::string Trim(const std::string& s);
std::string Describe(const GameObject& o);
std::string WhyInactive(const GameObject& o);
std::string Fmt(double v);

class Session {
public:
    Session(Game& game, std::string scriptPath, std::ostream& out, long long frameCap);

    int Run();

    // Commands and expectations, as the list in driver/Commands.cpp names them.
    void Scene(const Words& a);
    void Restart(const Words& a);
    void Setting(const Words& a);
    void SettingsCommand(const Words& a);
    void Seed(const Words& a);
    void Wait(const Words& a);
    void FramesCommand(const Words& a);
    void Tap(const Words& a);
    void PressCommand(const Words& a);
    void ReleaseCommand(const Words& a);
    void Drag(const Words& a);
    void Swipe(const Words& a);
    void Rub(const Words& a);
    void Key(const Words& a);
    void PadCommand(const Words& a);
    void Input(const Words& a);
    void WindowCommand(const Words& a);
    void AdsCommand(const Words& a);
    void AdCommand(const Words& a);
    void ShareCommand(const Words& a);
    void Screenshot(const Words& a);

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

private:
    enum class Outcome { Ran, Passed, Failed, Refused, Stopped };

    Engine& Eng();
    void Report(const std::string& what);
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

    // Frames and the finger
    void Frames(long long n);
    void RunUntilStarted(const std::string& scene, const std::string& what);
    Resolved Find(const Token& ref);
    Resolved Object(const Token& ref);
    Point Touch(const Token& ref);
    void Press(Point p);
    void MoveTo(Point p);
    void Release();
    void DragPath(Point from, Point to);

    static std::string ShareTarget(const ShareSheet& sheet, const std::string& word);
    Verdict ExpectPair(const Words& a, const std::string& what, Vec2 (*read)(const GameObject&));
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

// One command of a script, or one kind of `expect`: its forms, as an error quotes them, and
// what it does, as the help and the README say it.
struct CommandEntry {
    const char* word;  // the first word, or for an expectation the word after `expect`
    const char* usage;
    const char* meaning;
    void (Session::*run)(const Words&) = nullptr;
    Verdict (Session::*check)(const Words&) = nullptr;
};
// In the order the help lists them.
const std::vector<CommandEntry>& Commands();
const std::vector<CommandEntry>& Expectations();
// The forms of a usage, one each: "tap REF | tap X Y" is "tap REF" and "tap X Y".
std::vector<std::string> UsageForms(const std::string& usage);

}  // namespace driver
}  // namespace qm
