// A run: the lines one by one, what a failed line does to it, and what every command shares
// (arguments, frames, finding what a REF names).

#include "app/driver/Session.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <ostream>
#include <sstream>

#include "app/Game.h"
#include "app/Recorder.h"
#include "engine/Files.h"

namespace qm::driver {

// Puts text in quotes for a message. A newline is written as backslash and n so that the report
// stays on one line, and quotes and backslashes are escaped so the end of the text is clear.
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
    // Blank text must leave here, because substr throws when given npos as its start. The carriage
    // return in the set lets scripts with Windows line ends work.
    if (from == std::string::npos) return {};
    return s.substr(from, s.find_last_not_of(" \t\r\n") - from + 1);
}

std::string Describe(const GameObject& o) { return "'" + o.Path() + "'"; }

// Meant for an object already known to be inactive. Causes are tried from the object outwards, so
// with several hidden ancestors the nearest is named; the last answer is reached only when every
// flag on the way up is on.
std::string WhyInactive(const GameObject& o) {
    if (o.Destroying()) return "it is being destroyed";
    if (!o.ActiveSelf()) return "its own flag is off";
    for (const GameObject* p = o.Parent(); p; p = p->Parent())
        if (!p->ActiveSelf()) return "its parent " + Describe(*p) + " is hidden";
    return "it is not in a scene";
}

// Uses the stream's default of six significant digits and drops trailing zeros: 0.123456789 prints
// as 0.123457 and 2.50 as 2.5.
std::string Fmt(double v) {
    std::ostringstream s;
    s << v;
    return s.str();
}

Session::Session(Game& game, std::string scriptPath, std::ostream& out, long long frameCap)
    : game(game), scriptPath(std::move(scriptPath)), out(out), frameCap(frameCap) {}

Engine& Session::Eng() { return game.GameEngine(); }

void Session::Report(const std::string& what) { out << "line " << lineNumber << ": " << lineText << ": " << what << "\n"; }

// Runs the whole script and returns the exit code: 0 when nothing failed, 1 when an expect failed
// or a command was refused, 2 when the script could not be read, the first scene did not start or
// a line stopped the run.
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
    // Drops a UTF-8 byte order mark, which would otherwise stick to the first word and make it an
    // unknown command.
    if (!lines.empty() && lines[0].rfind("\xEF\xBB\xBF", 0) == 0) lines[0].erase(0, 3);

    // A recording whose run ended in a crash or a kill has no closing lines: say so, so a replay
    // that "passes" is not taken for the whole story.
    auto starts = [&](const std::string& l, const char* with) { return Trim(l).rfind(with, 0) == 0; };
    if (!lines.empty() && starts(lines[0], kRecordingFirstLine) &&
        std::none_of(lines.begin(), lines.end(), [&](const std::string& l) { return starts(l, kRecordingEndLine); }))
        out << "note: this recording has no end: the recorded run did not finish cleanly, so it replays only up to "
               "where it stopped\n";

    int passed = 0, failed = 0;
    // A refused command is neither a pass nor a failure in the printed totals, but it still makes
    // the exit code 1.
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

// Runs one line and turns whatever it throws into an outcome. Errors in an expect count as one
// failure and the run goes on; in a command, a StopError ends the run and a ScriptError only
// refuses the line.
Session::Outcome Session::RunOne() {
    // Decided before the words, so an expect whose quotes do not close still counts as one.
    bool isExpect = lineText.rfind("expect", 0) == 0 &&
                    (lineText.size() == 6 || std::isspace(static_cast<unsigned char>(lineText[6])));
    try {
        Words words;
        try {
            words = TokenizeLine(lineText);
        } catch (const ScriptError& e) {
            // A line that cannot be split into words is raised to a StopError, so a malformed
            // command ends the run instead of being skipped.
            throw StopError(e.what());
        }
        // A line without words does nothing and counts as neither passed nor failed.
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
        // Applies to an expect as well: this is the one error that stops the run there, and the
        // line is not added to the failures.
        return Outcome::Stopped;
    }
}

namespace {
// Returns a pointer into the table, or null for an unknown word, which the callers turn into their
// own message.
const CommandEntry* Lookup(const std::vector<CommandEntry>& table, const std::string& word) {
    for (const CommandEntry& c : table)
        if (word == c.word) return &c;
    return nullptr;
}
}  // namespace

void Session::RunLine(const Words& words) {
    const CommandEntry* c = Lookup(Commands(), words[0].text);
    if (!c) throw StopError("unknown command '" + words[0].text + "'");
    // Set before the handler runs, because Number and Integer quote it in their errors. The
    // handler gets the words after the command, so its a[0] is the first argument.
    usage = c->usage;
    (this->*c->run)(Words(words.begin() + 1, words.end()));
}

Verdict Session::RunExpect(const Words& words) {
    if (words.size() < 2) throw StopError("expected expect KIND ... (a kind such as active, text or scene)");
    const CommandEntry* c = Lookup(Expectations(), words[1].text);
    if (!c) throw StopError("unknown expectation '" + words[1].text + "'");
    usage = c->usage;
    // Two words are dropped, `expect` and the kind, so a check also finds its first argument at
    // a[0].
    return (this->*c->check)(Words(words.begin() + 2, words.end()));
}

double Session::Number(const Token& t) const {
    double v = 0;
    const char* end = t.text.data() + t.text.size();
    auto [p, ec] = std::from_chars(t.text.data(), end, v);
    // The whole token must be used up, so `1.5x` fails. The finite test is needed because
    // from_chars accepts `inf` and `nan`.
    if (ec != std::errc() || p != end || !std::isfinite(v))
        throw StopError("'" + t.text + "' is not a number (expected " + usage + ")");
    return v;
}

long long Session::Integer(const Token& t) const {
    long long v = 0;
    const char* end = t.text.data() + t.text.size();
    auto [p, ec] = std::from_chars(t.text.data(), end, v);
    // Parsing `3.0` ends at the dot and is refused; a value too large for the type is reported
    // through ec.
    if (ec != std::errc() || p != end) throw StopError("'" + t.text + "' is not an integer (expected " + usage + ")");
    return v;
}

bool Session::OnOff(const Token& t) const {
    if (t.text == "on") return true;
    if (t.text == "off") return false;
    Usage();
}

// Once the game has quit (the back key, the window closed, a signal) no more frames run.
void Session::Frames(long long n) {
    for (long long i = 0; i < n && !game.Quit(); ++i) {
        // The count runs over the whole script, not one call, so many short waits reach the cap
        // too. The throw comes before Step, so the frame beyond the cap is not played.
        if (++framesRun > frameCap)
            throw StopError("the run has played " + Fmt(frameCap / 60.0) + " seconds of game time, the most a script may");
        game.Step(kFrameSeconds);
    }
}

void Session::RunUntilStarted(const std::string& scene, const std::string& what) {
    for (int i = 0; i < kStartFrameCap; ++i) {
        // Tested before any frame runs, so a scene that has already started costs no time. The
        // name matters too: the scene being left may still be active and started.
        if (Eng().SceneStarted() && Eng().ActiveSceneName() == scene) return;
        Frames(1);
    }
    // The loop tests before each frame, so the result of its last frame is looked at here.
    if (Eng().SceneStarted() && Eng().ActiveSceneName() == scene) return;
    throw StopError(what + " did not start within " + std::to_string(kStartFrameCap) + " frames (the active scene is '" +
                    Eng().ActiveSceneName() + "')");
}

// A reference that matches nothing is not an error at this point: the object is null and `why`
// holds the cause, for the caller to judge.
Resolved Session::Find(const Token& ref) { return Resolve(Eng(), ParseRef(ref.text)); }

// The strict form of Find: the returned object is never null, which the callers rely on when they
// dereference it.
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
    // A rectangle at 100, 40 that is 60 wide and 20 high is touched at 130, 50. In a viewport 720
    // wide, an x of 720 is already outside.
    Point p{r.x + r.w / 2, r.y + r.h / 2};
    // Where no finger can reach, a script must not either: swipe the room first.
    if (p.x < 0 || p.y < 0 || p.x >= Eng().ViewportWidth() || p.y >= Eng().ViewportHeight())
        throw ScriptError(ref.text + " (" + Describe(o) + "): its centre (" + Fmt(p.x) + ", " + Fmt(p.y) +
                          ") is outside the viewport");
    return p;
}

}  // namespace qm::driver
