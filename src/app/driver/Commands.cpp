// Every command a play script knows, written once: the run looks its lines up here, errors
// quote the forms, and the --help text and the README's table are made from the same rows.

#include <sstream>

#include "app/Driver.h"
#include "app/driver/Session.h"

namespace qm {
namespace driver {

// Each row holds the command's word, its usage, its meaning and the Session method that carries it
// out. In the usage, a bar with a space on both sides separates whole forms, while a bar without
// spaces is a choice inside one form, so a new row must keep to that spacing. Row order is also
// the order in which the help and the Markdown table list the commands.
const std::vector<CommandEntry>& Commands() {
    // Built at the first call and handed out by reference, so callers share one table that lasts
    // until the program exits.
    static const std::vector<CommandEntry> table = {
        {"scene", "scene NAME", "load a scene by name as the game would; run frames until it has started", &Session::Scene},
        {"restart", "restart",
         "quit and launch the game again: everything goes, even what survives scene loads; settings are read back from "
         "storage",
         &Session::Restart},
        {"setting", "setting KEY VALUE | setting KEY absent",
         "write or delete a stored setting (a 32-bit integer), as an earlier run would have left it", &Session::Setting},
        {"settings", "settings clear", "every stored setting goes, as on a first run", &Session::SettingsCommand},
        {"seed", "seed N", "reseed the game's random numbers (as --seed N at launch)", &Session::Seed},
        {"tap", "tap REF | tap X Y",
         "press and release at the centre of REF's rectangle on the screen, or at a viewport point; a REF whose centre "
         "is off the screen is an error, as no finger can reach it",
         &Session::Tap},
        {"press", "press REF", "the first half of a tap: press at REF's centre and hold", &Session::PressCommand},
        {"release", "release", "the second half: let go where the finger is", &Session::ReleaseCommand},
        {"drag", "drag REF REF2 | drag REF DX DY | drag X Y X2 Y2",
         "press on REF, move in 10 steps to REF2's centre (or by DX, DY pixels), release; or from one viewport point to "
         "another",
         &Session::Drag},
        {"swipe", "swipe DX | swipe X Y DX", "a sideways drag by DX pixels from the viewport's centre, or from the point X, Y",
         &Session::Swipe},
        {"rub", "rub REF N | rub X Y N",
         "press on REF (or at a point), exactly N drag moves of a few pixels back and forth, release", &Session::Rub},
        {"wait", "wait SECONDS", "let game time pass, in whole frames of 1/60 s (at most an hour a line)", &Session::Wait},
        {"frames", "frames N", "run N frames", &Session::FramesCommand},
        {"key", "key escape | key NAME (tab, shift+tab, left, right, up, down, return, space, pageup, pagedown, or any SDL key name)",
         "escape is the back key, one frame; a key of keyboard play (any case) runs until the tap, drop or swipe it plays "
         "is over, and on until a scene it loads has started; any other key runs one frame and does nothing (f12 saves a "
         "numbered screenshot, as in the window)",
         &Session::Key},
        {"pad", "pad BUTTON (dpup, dpdown, dpleft, dpright, a, b, leftshoulder, rightshoulder)",
         "a game controller's button, played as its key", &Session::PadCommand},
        {"input", "input down|move|up X Y | input key NAME | input pad BUTTON",
         "what --record writes: input handed to the game for the next frame as it came, running no frame; X Y in canvas "
         "units from the canvas's top-left corner",
         &Session::Input},
        {"window", "window focus off|on | window minimised on|off",
         "the window as the desktop leaves it (away, the game holds still); runs one frame", &Session::WindowCommand},
        {"ads", "ads fill on|off | ads latency SECONDS", "the ad stand-in's fill and load latency from now on",
         &Session::AdsCommand},
        {"ad", "ad watch | ad close", "the showing ad plays to its end and is closed, or is closed early", &Session::AdCommand},
        {"share", "share TARGET | share cancel",
         "answer the open share sheet: a target by its id, or a word that names one (save, viewer, copy)",
         &Session::ShareCommand},
        {"screenshot", "screenshot FILE", "write the current frame as a PNG", &Session::Screenshot},
    };
    return table;
}

// The checks that may follow the word expect. They have a table of their own because some words
// mean something else as commands: scene loads a scene there and checks the active one's name
// here, and setting writes there and compares here.
const std::vector<CommandEntry>& Expectations() {
    using S = Session;
    // The fourth place, where the commands put their method, is null in these rows; the check goes
    // in the fifth. The usage texts begin with expect, but the word in the first place leaves it
    // out.
    static const std::vector<CommandEntry> table = {
        {"active", "expect active REF", "REF is active in the scene", nullptr, &S::ExpectActive},
        {"inactive", "expect inactive REF", "REF exists but is not active in the scene", nullptr, &S::ExpectInactive},
        {"missing", "expect missing REF", "there is no such object", nullptr, &S::ExpectMissing},
        {"shown", "expect shown REF", "the object's own active flag is set, whatever its parents", nullptr, &S::ExpectShown},
        {"hidden", "expect hidden REF", "the object's own active flag is clear", nullptr, &S::ExpectHidden},
        {"scene", "expect scene NAME", "the active scene's name", nullptr, &S::ExpectScene},
        {"quit", "expect quit", "the game has quit", nullptr, &S::ExpectQuit},
        {"setting", "expect setting KEY VALUE | expect setting KEY absent", "the stored value, read from storage", nullptr,
         &S::ExpectSetting},
        {"text", "expect text REF \"TEXT\"", "the label's text", nullptr, &S::ExpectText},
        {"tint", "expect tint REF R G B A", "the image's tint", nullptr, &S::ExpectTint},
        {"alpha", "expect alpha REF A", "the display alpha (within 0.01)", nullptr, &S::ExpectAlpha},
        {"position", "expect position REF X Y", "the anchored position (within 0.01)", nullptr, &S::ExpectPosition},
        {"scale", "expect scale REF X Y", "the object's local scale (within 0.01)", nullptr, &S::ExpectScale},
        {"value", "expect value CLASS.FIELD VALUE",
         "any registered field (public, private, class-wide) of the one component of CLASS in the tree, or the one "
         "active in the scene when there are several: integers exactly, numbers within 0.01, true/false, strings, an "
         "object field by the object's name (none when empty), an ad handle as \"UNIT (state)\", a class-wide event by "
         "its number of subscribers",
         nullptr, &S::ExpectValue},
        {"count", "expect count NAME N", "the number of objects active in the scene with exactly that name", nullptr,
         &S::ExpectCount},
        {"exactly", "expect exactly N REF...", "exactly N of the listed REFs are active in the scene", nullptr,
         &S::ExpectExactly},
        {"playing", "expect playing REF STATE", "the last state REF's animation player was told to play", nullptr,
         &S::ExpectPlaying},
        {"plays", "expect plays REF STATE N", "how many times it was told to play STATE since the scene started", nullptr,
         &S::ExpectPlays},
        {"log", "expect log \"TEXT\"", "some log line contains the text", nullptr, &S::ExpectLog},
        {"nolog", "expect nolog \"TEXT\"", "no log line does", nullptr, &S::ExpectNoLog},
        {"logcount", "expect logcount \"TEXT\" N", "exactly N log lines contain it since the active scene began loading",
         nullptr, &S::ExpectLogCount},
        {"music", "expect music playing|paused|none", "the state of the one music object", nullptr, &S::ExpectMusic},
        {"png", "expect png PATH W H", "a PNG of that size is there", nullptr, &S::ExpectPng},
        {"focus", "expect focus REF | expect focus none", "the element the keyboard's focus ring is on", nullptr,
         &S::ExpectFocus},
    };
    return table;
}

// Splits a usage at its spaced bars. "window focus off|on | window minimised on|off" gives two
// forms with their inner choices whole, and a usage without a spaced bar comes back as a single
// form.
std::vector<std::string> UsageForms(const std::string& usage) {
    std::vector<std::string> out;
    for (size_t from = 0;;) {
        size_t bar = usage.find(" | ", from);
        // At the last form bar is npos, and npos minus from is still a count larger than what is
        // left, so substr stops at the end of the text.
        out.push_back(usage.substr(from, bar - from));
        if (bar == std::string::npos) return out;
        // Steps over the three characters of the separator. In "setting KEY VALUE | setting KEY
        // absent" the bar is found at 17 and the second form starts at 20.
        from = bar + 3;
    }
}

namespace {

// Both lists, commands first.
template <class Fn>
void EachEntry(Fn fn) {
    // Both printed listings walk the rows through here, so a row added to either table shows up in
    // both without further work.
    for (const CommandEntry& c : Commands()) fn(c);
    for (const CommandEntry& c : Expectations()) fn(c);
}

// A bare bar would end the cell in a Markdown table, even between backticks, so on|off is written
// as on\|off.
std::string Escaped(const std::string& cell) {
    std::string out;
    for (char c : cell) out += c == '|' ? std::string("\\|") : std::string(1, c);
    return out;
}

// Words filled into lines of at most `width`, each after `indent`.
std::string Wrapped(const std::string& text, const std::string& indent, size_t width) {
    // Reading by words drops the original spacing: runs of blanks and line breaks in the text
    // become single spaces.
    std::istringstream words(text);
    std::string out, line;
    for (std::string w; words >> w;) {
        // The 1 is the space before the new word. With an indent of 6, a width of 100 and 90
        // characters in the line, a word of 3 makes exactly 100 and fits, while a word of 4 makes
        // 101 and starts a new line. The empty-line test lets a word too long for any line stand
        // alone, unbroken, instead of putting out a blank line first.
        if (!line.empty() && indent.size() + line.size() + 1 + w.size() > width) {
            out += indent + line + "\n";
            line.clear();
        }
        line += (line.empty() ? "" : " ") + w;
    }
    // The loop puts out a line only when the next word does not fit, so the last one is still
    // waiting here. Empty text gives no output at all.
    if (!line.empty()) out += indent + line + "\n";
    return out;
}

}  // namespace
}  // namespace driver

// Lists each form on its own line, indented by two, then the meaning they share, indented by six.
// Only the meaning is wrapped; a form stays on one line however long it is, so it can be read as
// it would be typed.
std::string ScriptCommandsHelp() {
    std::string out;
    driver::EachEntry([&](const driver::CommandEntry& c) {
        for (const std::string& form : driver::UsageForms(c.usage)) out += "  " + form + "\n";
        out += driver::Wrapped(c.meaning, "      ", 100);
    });
    return out;
}

// Makes one table row for each entry, with all its forms in the first cell. A row must stay on one
// line, so usage and meaning texts may not contain line breaks, and a backtick in a usage would
// end its code span early.
std::string ScriptCommandsMarkdown() {
    std::string out = "| command | meaning |\n|---|---|\n";
    driver::EachEntry([&](const driver::CommandEntry& c) {
        std::string forms;
        // The first form gets only its opening backtick and later ones get the dot before it, so
        // the ads row begins `ads fill on|off` · `ads latency SECONDS` until its bar is escaped.
        for (const std::string& form : driver::UsageForms(c.usage)) forms += (forms.empty() ? "`" : " · `") + form + "`";
        // Escaping comes after the split into forms: done earlier, it would put a backslash into
        // the spaced bars and UsageForms would no longer find them.
        out += "| " + driver::Escaped(forms) + " | " + driver::Escaped(c.meaning) + " |\n";
    });
    return out;
}

}  // namespace qm
