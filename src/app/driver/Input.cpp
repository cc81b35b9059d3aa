// The finger, the keys, a game controller and the window: what a player does to the game.

#include "app/driver/Session.h"

#include <cctype>
#include <map>

#include "app/Game.h"
#include "app/KeyboardPlay.h"
#include "platform/sdl/Window.h"

namespace qm::driver {

namespace {

constexpr int kDragSteps = 10;
constexpr float kRubStride = 10;  // beyond the engine's 5 px drag threshold

}  // namespace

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

namespace {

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

}  // namespace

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

}  // namespace qm::driver
