/*
 * Turns the program's arguments into a CommandLine and builds the --help text. ParseCommandLine
 * looks each argument up in two tables, one of plain switches and one of options that carry a
 * value, and stops at the first it cannot accept with a message in error. ApplyRendererEnvironment
 * belongs after it, since it fills in the renderer only where parsing left that empty. The small
 * parsers at the top write no output on a bad size and keep the option and the environment
 * variable to the same renderer names.
 */
#include "app/CommandLine.h"

#include "app/Driver.h"

#include <charconv>
#include <cstdlib>
#include <functional>
#include <map>

namespace qm {

namespace {

constexpr int kMaxSide = 8192;

// The whole string must be decimal digits: from_chars takes no sign, space or 0x prefix for an
// unsigned type, and the end check refuses "12x". That refusal comes after out was already set to
// 12, so callers pass a local and copy it only on success.
bool ParseUnsigned(const std::string& s, uint64_t& out) {
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return !s.empty() && ec == std::errc() && end == s.data() + s.size();
}

// Splits at the first x: "800x600" gives 800 and 600, while "1x2x3" fails because "2x3" is not a
// number.
bool ParseSize(const std::string& s, int& w, int& h) {
    auto x = s.find_first_of("xX");
    if (x == std::string::npos) return false;
    uint64_t a = 0, b = 0;
    if (!ParseUnsigned(s.substr(0, x), a) || !ParseUnsigned(s.substr(x + 1), b)) return false;
    // Checked while still 64 bits wide, so a huge number is refused rather than cut down by the
    // casts to int.
    if (a < 1 || b < 1 || a > kMaxSide || b > kMaxSide) return false;
    w = static_cast<int>(a);
    h = static_cast<int>(b);
    return true;
}

bool ValidRenderer(const std::string& s) { return s == "software" || s == "accelerated"; }

}  // namespace

bool ParseCommandLine(int argc, const char* const* argv, CommandLine& out, std::string& error) {
    using Setter = std::function<bool(const std::string&)>;
    // Each setter must fill in error before it returns false, because the loop below adds no
    // message of its own.
    const std::map<std::string, Setter> withValue = {
        {"--size", [&](const std::string& v) {
             if (ParseSize(v, out.game.width, out.game.height)) return true;
             error = "--size wants WIDTHxHEIGHT in pixels, each 1 to " + std::to_string(kMaxSide) + ", not '" + v + "'";
             return false;
         }},
        {"--data-dir", [&](const std::string& v) { out.dataDir = v; return true; }},
        {"--assets", [&](const std::string& v) { out.assetsDir = v; return true; }},
        {"--script", [&](const std::string& v) { out.script = v; return true; }},
        {"--record", [&](const std::string& v) { out.game.recordPath = v; return true; }},
        {"--seed", [&](const std::string& v) {
             uint64_t seed = 0;
             if (!ParseUnsigned(v, seed)) {
                 error = "--seed wants a whole number from 0 to 18446744073709551615, not '" + v + "'";
                 return false;
             }
             // Setting the optional makes --seed 0 a fixed seed, distinct from giving no seed at
             // all.
             out.game.seed = seed;
             return true;
         }},
        {"--renderer", [&](const std::string& v) {
             if (ValidRenderer(v)) {
                 out.game.renderer = v;
                 return true;
             }
             error = "--renderer wants 'software' or 'accelerated', not '" + v + "'";
             return false;
         }},
    };
    const std::map<std::string, bool*> switches = {
        {"--fullscreen", &out.game.fullscreen}, {"--headless", &out.game.headless},
        {"--full-redraw", &out.game.fullRedraw},
        {"--help", &out.help}, {"-h", &out.help}, {"--version", &out.version}};

    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i], value;
        bool inlineValue = false;
        // Only the first '=' splits, so "--data-dir=/a=b" gives the value "/a=b".
        if (auto eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = arg.substr(eq + 1);
            arg.resize(eq);
            inlineValue = true;
        }
        // A switch takes no value: "--fullscreen=1" skips this branch, is not found in withValue
        // either and ends as an unknown option.
        if (auto s = switches.find(arg); s != switches.end() && !inlineValue) {
            *s->second = true;
            continue;
        }
        auto v = withValue.find(arg);
        if (v == withValue.end()) {
            // Quotes argv[i] because arg may have lost its "=value" part by now.
            error = "unknown option '" + std::string(argv[i]) + "'";
            return false;
        }
        if (!inlineValue) {
            if (i + 1 >= argc) {
                error = arg + " needs a value";
                return false;
            }
            // The next argument is the value whatever it begins with; moving i on keeps the loop
            // from reading it as an option.
            value = argv[++i];
        }
        // Catches both "--seed=" and an empty separate argument, so an empty script, recordPath or
        // renderer can stand for "not given".
        if (value.empty()) {
            error = arg + " needs a value";
            return false;
        }
        if (!v->second(value)) return false;
    }
    return true;
}

void ApplyRendererEnvironment(CommandLine& line, std::string& warning) {
    const char* env = std::getenv("QUILLMOOR_RENDERER");
    // An unset and an empty variable both count as no choice and give no warning.
    if (!line.game.renderer.empty() || !env || !*env) return;
    if (ValidRenderer(env)) line.game.renderer = env;
    else warning = std::string("QUILLMOOR_RENDERER='") + env + "' is neither 'software' nor 'accelerated'; choosing by the machine";
}

// The options here are written by hand, apart from the tables in ParseCommandLine, so a new option
// has to be added in both places. The script commands are appended from their own list.
std::string HelpText() {
    return R"(Usage: quillmoor [OPTION]...
Find the dog hidden in each room and tap it.

  --fullscreen           start full screen (F11 switches)
  --size WxH             window size in pixels; headless: the picture size (default 1080x1920)
  --data-dir DIR         keep progress and screenshots in DIR (default $XDG_DATA_HOME/quillmoor)
  --headless             no window and no sound device; draw into memory
  --script FILE          play a script of taps and checks, then exit with its result; without
                         --data-dir it plays on a fresh data folder, removed afterwards, so
                         your own progress is never touched; at most 4 hours of game time
  --record FILE          write what you do as a play script that --script replays
  --seed N               fix the random numbers
  --renderer KIND        software or accelerated (default: by the machine; also QUILLMOOR_RENDERER)
  --full-redraw          draw each changed frame whole rather than only what changed
  --assets DIR           play the game data in DIR instead of the installed one
  --version              print the version and exit
  --help                 print this help and exit

Keys: F11 full screen, F12 saves a screenshot into the data folder; Escape quits from the
title screen and puts back an item picked up by key (the stage select has a back button).
Without a mouse: Tab, Shift+Tab and the arrows move a ring over what can be tapped, Enter or
Space taps it (an item is picked up, Enter again drops it where the ring is, Escape puts it
back), Page Up and Page Down turn the screens of a wide room. A game controller plays the
same: the D-pad or stick moves the ring, A taps, B goes back, the shoulders turn the screens.

Play-script commands (--script FILE), one a line; # starts a comment, texts go in double quotes;
X Y are viewport pixels from the top-left corner; REF is Class.Field, Class.Field[K],
bound:Class.Handler, comp:Class, name:NAME or path:/A/B/C:
)" + ScriptCommandsHelp();
}

}  // namespace qm
