// Scenes, stored settings, time and the services a run answers for the player (ads, sharing).

#include "app/driver/Session.h"

#include <charconv>
#include <climits>
#include <cmath>

#include "app/Game.h"
#include "services/Ads.h"
#include "services/Settings.h"
#include "services/ShareSheet.h"

namespace qm::driver {

namespace {

constexpr int kCallbackFrames = 3;  // ad and share callbacks arrive at frame boundaries

}  // namespace

void Session::Scene(const Words& a) {
    Arity(a, 1, 1);
    const std::string& name = a[0].text;
    // An unknown scene stops the run, since the lines after it were written for a scene that would
    // never load.
    if (!Eng().SceneExists(name)) throw StopError("there is no scene '" + name + "'");
    game.NoteSceneLoad("scene " + name, Engine::SceneName(name));
    Eng().LoadScene(name);
    // Waits for the started scene, so the next line can find its objects. The name is put through
    // SceneName because that is the form the active scene is compared in.
    RunUntilStarted(Engine::SceneName(name), "scene '" + name + "'");
}

void Session::Restart(const Words& a) {
    Arity(a, 0, 0);
    game.Restart();
    // Forgets where the finger was, because Release lifts it at the remembered point and that
    // point belongs to the game before the restart.
    pointer = {};
    RunUntilStarted(Eng().Config().firstScene, "the title scene '" + Eng().Config().firstScene + "'");
}

void Session::Setting(const Words& a) {
    Arity(a, 2, 2);
    Settings& s = Eng().Service<Settings>();
    if (a[1].text == "absent") s.Delete(a[0].text);
    else {
        long long v = Integer(a[1]);
        // SetInt takes an int, so 2147483648 is refused here instead of being cut down by the
        // cast.
        if (v < INT32_MIN || v > INT32_MAX) throw StopError("a setting is a 32-bit integer, not " + a[1].text);
        s.SetInt(a[0].text, static_cast<int>(v));
    }
    game.Note("setting " + a[0].text + " " + a[1].text);
    // Written to disk at once, which is what lets a following `expect setting` see it: that check
    // reads the file.
    if (!s.Save()) throw ScriptError("the settings could not be written to " + s.Path());
}

// Every stored setting goes, as on a first run; the running game reads storage when it next looks.
void Session::SettingsCommand(const Words& a) {
    Arity(a, 1, 1);
    if (a[0].text != "clear") Usage();
    Settings& s = Eng().Service<Settings>();
    // The keys are copied first because deleting while looping over Values() could invalidate the
    // loop.
    std::vector<std::string> keys;
    for (auto& [key, value] : s.Values()) keys.push_back(key);
    for (const std::string& key : keys) s.Delete(key);
    game.Note("settings clear");
    if (!s.Save()) throw ScriptError("the settings could not be written to " + s.Path());
}

void Session::Seed(const Words& a) {
    Arity(a, 1, 1);
    uint64_t n = 0;
    const std::string& t = a[0].text;
    // Parsed here rather than with Integer, which is signed: a seed may use the full unsigned
    // 64-bit range. A minus sign is refused, and the test on p rejects trailing characters as in
    // `12x`.
    auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), n);
    if (ec != std::errc() || p != t.data() + t.size()) throw StopError("'" + t + "' is not a seed (an integer from 0)");
    game.Seed(n);
}

void Session::Wait(const Words& a) {
    Arity(a, 1, 1);
    double s = Number(a[0]);
    if (s < 0 || s > kMaxWaitSeconds)
        throw StopError("a wait is between 0 and " + Fmt(kMaxWaitSeconds) + " seconds, not " + a[0].text);
    // Part of a frame rounds up: 0.5 s is 30 frames, and 0.01 s is 0.6 of a frame, so 1. The small
    // subtraction keeps a product that rounding left a hair above 30 from becoming 31.
    Frames(static_cast<long long>(std::ceil(s * 60 - 1e-9)));  // whole frames of 1/60 s
}

void Session::FramesCommand(const Words& a) {
    Arity(a, 1, 1);
    long long n = Integer(a[0]);
    // The same ceiling as Wait, expressed in frames, so neither command allows a longer pause than
    // the other.
    if (n < 0 || n > kMaxWaitSeconds / kFrameSeconds)
        throw StopError("frames is between 0 and " + Fmt(kMaxWaitSeconds / kFrameSeconds) + ", not " + a[0].text);
    Frames(n);
}

void Session::AdsCommand(const Words& a) {
    Arity(a, 2, 2);
    if (a[0].text == "fill") {
        Eng().Service<AdService>().SetFill(OnOff(a[1]));
    } else if (a[0].text == "latency") {
        double s = Number(a[1]);
        // Only the sign needs a check, as Number has already refused infinities and NaN.
        if (s < 0) throw StopError("the ad latency cannot be negative");
        Eng().Service<AdService>().SetLatency(s);
    } else {
        Usage();
    }
}

void Session::AdCommand(const Words& a) {
    Arity(a, 1, 1);
    bool watch = a[0].text == "watch";
    // The word is checked before the ad: a misspelling stops the run, while a correct word with no
    // ad showing only refuses this line.
    if (!watch && a[0].text != "close") Usage();
    AdService& ads = Eng().Service<AdService>();
    if (!ads.Showing()) throw ScriptError("no ad is showing");
    if (watch) ads.WatchToEnd();
    else ads.CloseEarly();
    // Lets the callback arrive, so the next line sees what the ad's end led to.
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
        // ShareTarget may hand the word back untranslated; the sheet has the last say and supplies
        // the reason.
        if (!sheet.Answer(target, error)) throw ScriptError("the share sheet refused '" + a[0].text + "': " + error);
    }
    Frames(kCallbackFrames);
}

// A target by its id, or by a word that names one offered target only ("save", "pictures",
// "copy", "clipboard", "viewer"), so scripts need not spell the ids.
std::string Session::ShareTarget(const ShareSheet& sheet, const std::string& word) {
    // An exact id wins before the table of words is tried.
    if (sheet.Offers(word)) return word;
    static const std::pair<const char*, const char*> names[] = {
        {"save-pictures", "save pictures picture save-to-pictures"},
        {"open", "viewer view open-with"},
        {"copy-path", "copy path clipboard copy-file-path"}};
    std::string found;
    for (auto& [id, words] : names) {
        // The added spaces make the search match whole words: `pic` does not find `picture`, while
        // `picture` does. Targets the sheet does not offer are skipped, so they cannot make a word
        // ambiguous.
        std::string all = std::string(" ") + words + " ";
        if (sheet.Offers(id) && all.find(" " + word + " ") != std::string::npos) {
            if (!found.empty()) return word;  // ambiguous: let the sheet refuse it
            found = id;
        }
    }
    return found.empty() ? word : found;
}

}  // namespace qm::driver
