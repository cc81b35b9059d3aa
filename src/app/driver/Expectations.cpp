// The checks: each returns what it saw when it fails, and the run goes on.

#include "app/driver/Session.h"

#include <cmath>
#include <variant>

#include "app/Game.h"
#include "app/KeyboardPlay.h"
#include "engine/Animation.h"
#include "engine/Audio.h"
#include "engine/Ui.h"
#include "services/Settings.h"

namespace qm::driver {

namespace {

// Within the tolerance, and a hair over it, so a value 0.01 away in print still passes.
bool Near(double seen, double want) { return std::abs(seen - want) <= kTolerance + 1e-6; }

}  // namespace

// Active here means active in the scene, so a hidden parent fails it even when the object's own
// flag is on. Find is used rather than Object so that a missing object becomes a verdict with its
// cause instead of an exception.
Verdict Session::ExpectActive(const Words& a) {
    Arity(a, 1, 1);
    Resolved r = Find(a[0]);
    if (!r.object) return Fail("missing: " + r.why);
    if (!r.object->ActiveInScene()) return Fail(Describe(*r.object) + " is not active in the scene: " + WhyInactive(*r.object));
    return Pass();
}

// A missing object fails this check too: the object must exist and be off. For one that should be
// gone there is ExpectMissing.
Verdict Session::ExpectInactive(const Words& a) {
    Arity(a, 1, 1);
    Resolved r = Find(a[0]);
    if (!r.object) return Fail("missing: " + r.why);
    if (r.object->ActiveInScene()) return Fail(Describe(*r.object) + " is active in the scene");
    return Pass();
}

// An inactive object still counts as there, so hiding something does not satisfy this check. The
// failure says which state it was found in.
Verdict Session::ExpectMissing(const Words& a) {
    Arity(a, 1, 1);
    Resolved r = Find(a[0]);
    if (r.object)
        return Fail("it is " + Describe(*r.object) + (r.object->ActiveInScene() ? ", active" : ", inactive"));
    return Pass();
}

// Looks at the object's own flag alone, so an object that is on under a hidden parent passes here
// and fails ExpectActive.
Verdict Session::ExpectShown(const Words& a) {
    Arity(a, 1, 1);
    // Object throws a ScriptError when nothing is found, so the pointer can be dereferenced
    // without a check.
    GameObject& o = *Object(a[0]).object;
    return o.ActiveSelf() ? Pass() : Fail(Describe(o) + " has its own flag off");
}

// The reverse of ExpectShown, again on the own flag only: an object that is on but sits under a
// hidden parent fails here, though ExpectInactive passes it.
Verdict Session::ExpectHidden(const Words& a) {
    Arity(a, 1, 1);
    GameObject& o = *Object(a[0]).object;
    return !o.ActiveSelf() ? Pass() : Fail(Describe(o) + " has its own flag on");
}

Verdict Session::ExpectScene(const Words& a) {
    Arity(a, 1, 1);
    // The word goes through Engine::SceneName, as in the `scene` command, so a name that loads a
    // scene there can be checked here in the same spelling.
    if (Engine::SceneName(a[0].text) == Eng().ActiveSceneName()) return Pass();
    return Fail("the active scene is '" + Eng().ActiveSceneName() + "'");
}

Verdict Session::ExpectQuit(const Words& a) {
    Arity(a, 0, 0);
    return Eng().QuitRequested() ? Pass() : Fail("the game has not quit");
}

Verdict Session::ExpectSetting(const Words& a) {
    Arity(a, 2, 2);
    // `absent` has to be recognised before Integer sees it, since Integer throws on anything that
    // is not a whole number.
    bool wantAbsent = a[1].text == "absent";
    long long want = wantAbsent ? 0 : Integer(a[1]);
    // What storage holds, not what the running game has in memory.
    Log scratch;
    // The file is read with a throwaway log, so what reading it logs stays out of the game's own
    // log, which ExpectLog and ExpectNoLog search.
    scratch.echoLevel = LogLevel::Error;
    // A second Settings on the same path: a value the game has set but not yet saved does not show
    // up here.
    Settings stored(Eng().Service<Settings>().Path(), scratch, false);
    std::string seen = stored.Has(a[0].text) ? "the stored value is " + std::to_string(stored.GetInt(a[0].text, 0))
                                             : "it is not stored";
    if (wantAbsent) return stored.Has(a[0].text) ? Fail(seen) : Pass();
    // Has must be asked as well as GetInt. The 0 given to GetInt is only its fallback, and without
    // Has a key that is not stored would pass a check for 0.
    return stored.Has(a[0].text) && stored.GetInt(a[0].text, 0) == want ? Pass() : Fail(seen);
}

Verdict Session::ExpectText(const Words& a) {
    Arity(a, 2, 2);
    GameObject& o = *Object(a[0]).object;
    auto* t = o.Get<Text>();
    if (!t) return Fail(Describe(o) + " has no Text");
    return t->text == a[1].text ? Pass() : Fail("the text is " + Quote(t->text));
}

// An Image is preferred, and another Graphic is taken only when there is none. On an object that
// carries both, tint and alpha are those of the Image.
Graphic& Session::GraphicOf(GameObject& o) {
    Graphic* g = o.Get<Image>();
    if (!g) g = o.Get<Graphic>();
    if (!g) throw ScriptError(Describe(o) + " has no Image");
    return *g;
}

Verdict Session::ExpectTint(const Words& a) {
    Arity(a, 4, 5);
    // Starts opaque white so that the alpha may be left out: 255 0 0 after the reference wants
    // {255, 0, 0, 255}. Arity allows four channels at most, which keeps i - 1 inside the array.
    uint8_t want[4] = {255, 255, 255, 255};
    for (size_t i = 1; i < a.size(); ++i) {
        long long v = Integer(a[i]);
        // Checked before the cast to a byte, which would turn 256 into 0 and compare against the
        // wrong colour.
        if (v < 0 || v > 255) throw StopError("a colour channel is 0 to 255, not " + a[i].text);
        want[i - 1] = static_cast<uint8_t>(v);
    }
    Color32 c = GraphicOf(*Object(a[0]).object).color;
    // Channels must match exactly; the tolerance of Near applies to the alpha, position and scale
    // checks, not to this one.
    if (c == Color32{want[0], want[1], want[2], want[3]}) return Pass();
    return Fail("the tint is " + std::to_string(c.r) + " " + std::to_string(c.g) + " " + std::to_string(c.b) + " " +
                std::to_string(c.a));
}

Verdict Session::ExpectAlpha(const Words& a) {
    Arity(a, 2, 2);
    // The wanted alpha is parsed as a decimal number and compared through Near, unlike the whole
    // channel values ExpectTint takes.
    double want = Number(a[1]);
    float alpha = GraphicOf(*Object(a[0]).object).Alpha();
    return Near(alpha, want) ? Pass() : Fail("the alpha is " + Fmt(alpha));
}

// Two numbers an object has, each within the tolerance of its wanted value.
Verdict Session::ExpectPair(const Words& a, const std::string& what, Vec2 (*read)(const GameObject&)) {
    // `read` is a plain function pointer, so the lambdas handed in by ExpectPosition and
    // ExpectScale cannot capture anything. `what` serves only the failure message.
    Arity(a, 3, 3);
    double x = Number(a[1]), y = Number(a[2]);
    Vec2 v = read(*Object(a[0]).object);
    if (Near(v.x, x) && Near(v.y, y)) return Pass();
    return Fail("the " + what + " is " + Fmt(v.x) + " " + Fmt(v.y));
}

Verdict Session::ExpectPosition(const Words& a) {
    return ExpectPair(a, "position", [](const GameObject& o) { return o.AnchoredPosition(); });
}

Verdict Session::ExpectScale(const Words& a) {
    return ExpectPair(a, "scale", [](const GameObject& o) {
        Vec3 s = o.LocalScale();
        // Only x and y are compared; a difference in z goes unnoticed.
        return Vec2{s.x, s.y};
    });
}

// The component a field is read from: the only one of its class in the tree, or the only one
// of them active in the scene when several are there.
const Component* Session::OneLive(const std::string& className) {
    // Two lists are kept because the choice depends on both. Class names must match exactly, so a
    // component of a derived class with another name is not counted.
    std::vector<const Component*> all, active;
    Eng().ForEachObject([&](GameObject& o) {
        for (auto& c : o.Components())
            if (c->Type() && c->Type()->name == className) {
                all.push_back(c.get());
                if (o.ActiveInScene()) active.push_back(c.get());
            }
    });
    // The whole tree is asked first, so a lone component is read even while its object is
    // inactive. With three in the tree and one of them active, the next line picks that one; with
    // three and none or two active, the call throws.
    if (all.size() == 1) return all.front();
    if (active.size() == 1) return active.front();
    if (all.empty()) throw ScriptError("there is no " + className + " component");
    throw ScriptError("there are " + std::to_string(all.size()) + " " + className + " components (" +
                      std::to_string(active.size()) + " active in the scene); a value is read from exactly one");
}

// Takes CLASS.FIELD and a wanted value. The registered type info supplies the getter, and the kind
// of value it returns decides how the wanted word is parsed and compared.
Verdict Session::ExpectValue(const Words& a) {
    Arity(a, 2, 2);
    const std::string& ref = a[0].text;
    size_t dot = ref.find('.');
    // Both sides of the dot must be non-empty: `A`, `.b` and `A.` are usage errors. The first dot
    // splits, so `A.b.c` asks class A for a field called `b.c`.
    if (dot == std::string::npos || dot == 0 || dot + 1 == ref.size()) Usage();
    std::string className = ref.substr(0, dot), member = ref.substr(dot + 1);
    const TypeInfo* type = Eng().Types().Find(className);
    if (!type) throw ScriptError("no component class named '" + className + "' is registered");
    const FieldInfo* field = type->Field(member);
    if (!field) throw ScriptError(className + " has no registered field '" + member + "'");
    // A static field is read with a null object and OneLive is not called, so it can be checked
    // even when no component of the class exists.
    FieldValue v = field->get(field->isStatic ? nullptr : OneLive(className));

    const Token& want = a[1];
    // Whole-number fields need a whole-number word: Integer refuses `1.0` even when the field
    // holds 1. Only the double branch below uses the tolerance.
    if (auto* i = std::get_if<long long>(&v))
        return *i == Integer(want) ? Pass() : Fail(ref + " is " + std::to_string(*i));
    if (auto* d = std::get_if<double>(&v))
        return Near(*d, Number(want)) ? Pass() : Fail(ref + " is " + Fmt(*d));
    if (auto* b = std::get_if<bool>(&v)) {
        // Any other word, such as `1` or `on`, is an error in the script line; without this test
        // it would silently be compared as false.
        if (want.text != "true" && want.text != "false") throw StopError(ref + " is true or false, not " + want.text);
        return *b == (want.text == "true") ? Pass() : Fail(ref + " is " + (*b ? "true" : "false"));
    }
    if (auto* s = std::get_if<std::string>(&v))
        return *s == want.text ? Pass() : Fail(ref + " is " + Quote(*s));
    // An object field by the name of what it holds, `none` when empty.
    if (auto* o = std::get_if<GameObject*>(&v)) {
        // Compared by name alone, so another object with the same name passes too. The failure
        // message gives the full path to tell them apart.
        std::string held = *o ? (*o)->Name() : "none";
        return held == want.text ? Pass() : Fail(ref + " holds " + (*o ? Describe(**o) : "nothing"));
    }
    // The kinds left over cannot be compared with a single word, so the line is an error that says
    // which kind was met.
    throw ScriptError(ref + (std::holds_alternative<std::monostate>(v) ? " has no readable value"
                             : std::holds_alternative<Color32>(v) ? " is a colour (expect tint reads one)"
                                                                   : " is an array of objects"));
}

// Counts the active objects with exactly this name across the whole tree, so duplicates add up.
// Zero is a valid count to want, and no match is no error.
Verdict Session::ExpectCount(const Words& a) {
    Arity(a, 2, 2);
    long long want = Integer(a[1]);
    long long n = 0;
    Eng().ForEachObject([&](GameObject& o) {
        if (o.Name() == a[0].text && o.ActiveInScene()) ++n;
    });
    return n == want ? Pass() : Fail(std::to_string(n) + " active objects are named '" + a[0].text + "'");
}

// Counts how many of the listed references are active, whichever they are: with `1 A B C` and only
// B active, n is 1 and the check passes. A reference that finds nothing counts as not active, and
// one listed twice counts twice.
Verdict Session::ExpectExactly(const Words& a) {
    // At least one reference is needed and there is no upper limit, hence a direct size test in
    // place of Arity.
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
    // Thrown rather than returned, as the callers need a reference. RunOne still counts it as a
    // failed expect.
    if (!anim) throw ScriptError(Describe(o) + " has no Animator");
    return *anim;
}

Verdict Session::ExpectPlaying(const Words& a) {
    Arity(a, 2, 2);
    // This is the last state requested, not proof that it is still running: an animation that has
    // played out passes as well.
    const std::string& last = AnimatorOf(*Object(a[0]).object).LastRequested();
    if (last == a[1].text) return Pass();
    return Fail(last.empty() ? "it was never told to play" : "the last state it was told to play is '" + last + "'");
}

Verdict Session::ExpectPlays(const Words& a) {
    Arity(a, 3, 3);
    long long want = Integer(a[2]);
    // Counts requests for this one state by name; requests for other states do not matter.
    int n = AnimatorOf(*Object(a[0]).object).PlayCount(a[1].text);
    return n == want ? Pass() : Fail("it was told to play '" + a[1].text + "' " + std::to_string(n) + " times");
}

Verdict Session::ExpectLog(const Words& a) {
    Arity(a, 1, 1);
    if (Eng().Logger().Contains(a[0].text)) return Pass();
    // The tail only enriches the failure message with the latest line; the verdict itself comes
    // from Contains.
    const auto& tail = Eng().Logger().Tail();
    std::string seen = "no log line contains it";
    if (!tail.empty()) seen += "; the last is " + Quote(tail.back());
    return Fail(seen);
}

Verdict Session::ExpectNoLog(const Words& a) {
    Arity(a, 1, 1);
    // A plain substring search over the lines the tail holds, stopping at the first match, which
    // is the line reported.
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
    // Follows the chain from class to field to object to audio source, and any missing link
    // answers "none". A game without music is thus a state to compare, not an error.
    const TypeInfo* type = Eng().Types().Find("BGSound");
    if (!type) return "none";
    const FieldInfo* field = type->Field("instance");
    if (!field || !field->isStatic) return "none";
    FieldValue v = field->get(nullptr);
    auto* music = std::get_if<GameObject*>(&v);
    // Two different nulls: `music` is null when the field is not an object field, `*music` when
    // the field is empty.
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
    // `stopped` cannot be asked for, though MusicState may return it and a failure message may
    // show it.
    if (want != "playing" && want != "paused" && want != "none") Usage();
    std::string state = MusicState();
    // A music object that never started is silent: it counts as paused.
    bool ok = state == want || (want == "paused" && state == "stopped");
    return ok ? Pass() : Fail("the music is " + state);
}

Verdict Session::ExpectFocus(const Words& a) {
    Arity(a, 1, 1);
    GameObject* on = game.Keys().Focused();
    std::string seen = on ? "the ring is on " + Describe(*on) : game.Keys().RingShown() ? "the ring is on no element" : "no ring is shown";
    // Handled before Object, which would look for an object called `none`. It passes both when no
    // ring is shown and when the ring is on no element.
    if (a[0].text == "none") return on ? Fail(seen) : Pass();
    GameObject& want = *Object(a[0]).object;
    // Compares identity, so a second object with the same name does not pass.
    return on == &want ? Pass() : Fail(seen);
}

}  // namespace qm::driver
