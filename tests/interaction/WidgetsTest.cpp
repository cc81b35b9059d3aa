// The free-drag object and the press widgets, played through the event system: what follows
// the finger and where physics takes over, and what acts on the press alone.

#include "ItemRoom.h"
#include "interaction/Dragable.h"
#include "engine/Physics.h"

namespace qm::test {
namespace {

// In canvas units (origin at the centre, y up), drawn back to front:
//
//   MainCanvas
//   ├── Floor    1080×200 at (0, -750): a bare box collider, top edge at -650
//   ├── Crate    200×200 resting on the floor at (250, -550): Dragable, dynamic body, box collider
//   ├── Pebble   160×160 at (-250, -300): Dragable without a body
//   ├── Door     300×400 at (-250, 300): Door over its Closed / Open (hidden) pictures
//   ├── Lamp     200×200 at (250, 300): PointerDown -> Light (hidden)
//   ├── Switch   200×200 at (250, 0): PointerDown -> Lit (shown)
//   ├── Dog      200×200 at (-250, 0): DogOnClick -> Found (hidden)
//   └── Light, Lit, Found
const char* kWidgets = R"({"objects": [
  {"name": "MainCanvas", "rect": {"stretch": true}, "components": [{"type": "Canvas"}], "children": [
    {"name": "Floor", "rect": {"pos": [0, -750], "size": [1080, 200]}, "components": [{"type": "Image"}, {"type": "BoxCollider2D"}]},
    {"name": "Crate", "rect": {"pos": [250, -550], "size": [200, 200]},
     "components": [{"type": "Image"}, {"type": "CanvasGroup"}, {"type": "Rigidbody2D"}, {"type": "BoxCollider2D"}, {"type": "Dragable"}]},
    {"name": "Pebble", "rect": {"pos": [-250, -300], "size": [160, 160]},
     "components": [{"type": "Image"}, {"type": "CanvasGroup"}, {"type": "Dragable"}]},
    {"name": "Door", "rect": {"pos": [-250, 300], "size": [300, 400]},
     "components": [{"type": "Image"}, {"type": "Door", "DoorClose": "MainCanvas/Door/Closed", "DoorOpen": "MainCanvas/Door/Open"}],
     "children": [{"name": "Closed", "rect": {"stretch": true}, "components": [{"type": "Image"}]},
                  {"name": "Open", "active": false, "rect": {"stretch": true}, "components": [{"type": "Image"}]}]},
    {"name": "Lamp", "rect": {"pos": [250, 300], "size": [200, 200]},
     "components": [{"type": "Image"}, {"type": "PointerDown", "GameObject": "MainCanvas/Light"}]},
    {"name": "Switch", "rect": {"pos": [250, 0], "size": [200, 200]},
     "components": [{"type": "Image"}, {"type": "PointerDown", "GameObject": "MainCanvas/Lit"}]},
    {"name": "Dog", "rect": {"pos": [-250, 0], "size": [200, 200]},
     "components": [{"type": "Image"}, {"type": "DogOnClick", "Win": "MainCanvas/Found"}]},
    {"name": "Light", "active": false, "rect": {"pos": [0, 800]}},
    {"name": "Lit", "rect": {"pos": [100, 800]}},
    {"name": "Found", "active": false, "rect": {"pos": [200, 800]}}]}]})";

class WidgetsTest : public ItemTest {
protected:
    void BootWidgets(int w = 1080, int h = 1920) {
        Boot(kWidgets, w, h);
        Frames(30);  // the crate settles onto the floor
    }
    GameObject& Crate() const { return *Named("Crate"); }
    BodyType CrateBody() const { return Crate().Get<Rigidbody2D>()->Type(); }
};

TEST_F(WidgetsTest, ADraggedObjectFollowsTheFingerInCanvasUnitsAndStopsAtTheFloorLine) {
    for (auto [w, h] : {std::pair{1080, 1920}, {540, 960}, {1440, 2560}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        BootWidgets(w, h);
        float s = engine->ScaleFactor();
        Vec2 start = Crate().AnchoredPosition();
        Vec2 p = Pixel(start);
        Press(p);
        // 120 px right and 600 px up the screen in ten steps, then held there for half a second.
        Vec2 held = p + Vec2{120, -600};
        MoveTo(p, held);
        Frames(30);
        EXPECT_NEAR(Crate().AnchoredPosition().x, start.x + 120 / s, 1e-3);
        EXPECT_NEAR(Crate().AnchoredPosition().y, start.y + 600 / s, 1e-3);
        // Held by the finger alone, and out of the hit test's way.
        EXPECT_EQ(CrateBody(), BodyType::Kinematic);
        EXPECT_FALSE(Crate().Get<CanvasGroup>()->blocksRaycasts);
        // Far down and further right: held on the floor line, still following sideways.
        Vec2 low = p + Vec2{300, 2000};
        MoveTo(held, low, 1);
        EXPECT_NEAR(Crate().AnchoredPosition().x, start.x + 300 / s, 1e-3);
        EXPECT_EQ(Crate().AnchoredPosition().y, Dragable::kFloor);
        Release(low);
        EXPECT_EQ(CrateBody(), BodyType::Dynamic);
        EXPECT_TRUE(Crate().Get<CanvasGroup>()->blocksRaycasts);
        engine.reset();
    }
}

TEST_F(WidgetsTest, LetGoInMidAirTheObjectFallsAtOnceFromWhereTheFingerLeftIt) {
    BootWidgets();
    float rest = Crate().AnchoredPosition().y;
    Vec2 p = Pixel({250, rest});
    Press(p);
    MoveTo(p, p + Vec2{0, -600});
    // The last move and the release in one frame, as a quick finger gives them: physics takes
    // the object from where the finger left it, not from where it stood at the last step.
    engine->Pointer(PointerAction::Move, p.x, p.y - 700);
    engine->Pointer(PointerAction::Up, p.x, p.y - 700);
    Frames();
    EXPECT_EQ(CrateBody(), BodyType::Dynamic);
    float released = rest + 700;
    EXPECT_NEAR(Crate().AnchoredPosition().y, released, 1);
    EXPECT_LT(Crate().AnchoredPosition().y, released);
    Frames(10);
    EXPECT_LT(Crate().AnchoredPosition().y, released - 10);
    Frames(180);
    EXPECT_NEAR(Crate().AnchoredPosition().y, rest, 1);
    EXPECT_NEAR(Crate().AnchoredPosition().x, 250, 1e-3);
}

TEST_F(WidgetsTest, AnObjectWithoutABodyIsDraggedAndStaysWhereItIsLetGoWithOneLogLine) {
    BootWidgets();
    GameObject& pebble = *Named("Pebble");
    for (float dy : {-200.f, 300.f}) {
        Vec2 from = pebble.AnchoredPosition(), to{from.x + 100, from.y + dy};
        Press(Pixel(from));
        MoveTo(Pixel(from), Pixel(to));
        Release(Pixel(to));
        Frames(60);
        EXPECT_EQ(pebble.AnchoredPosition(), to);
        EXPECT_TRUE(pebble.Get<CanvasGroup>()->blocksRaycasts);
    }
    EXPECT_EQ(CountLines("Rigidbody2D"), 1);
    EXPECT_TRUE(Logged("'Pebble'"));
}

// Each acts on the press itself; the finger then lifts somewhere else.
TEST_F(WidgetsTest, PressWidgetsActOnThePressAlone) {
    struct Row {
        const char* what;
        Vec2 at;
        int presses;
        std::vector<std::string> active, inactive;
    } rows[] = {
        {"a door opens", {-250, 300}, 1, {"Open"}, {"Closed"}},
        {"and closes again: the open door still takes presses", {-250, 300}, 2, {"Closed"}, {"Open"}},
        {"three presses", {-250, 300}, 3, {"Open"}, {"Closed"}},
        {"a lamp lights", {250, 300}, 1, {"Light"}, {"Found"}},
        {"a switch whose light is on already", {250, 0}, 2, {"Lit"}, {"Light", "Found"}},
        {"a dog is found", {-250, 0}, 1, {"Found"}, {"Light"}},
    };
    for (auto& r : rows) {
        SCOPED_TRACE(r.what);
        BootWidgets();
        for (int i = 0; i < r.presses; ++i) {
            if (i > 0) {
                Release(Pixel({0, 700}));
                Frames();
            }
            Press(Pixel(r.at));
        }
        auto check = [&](const char* when) {
            for (auto& n : r.active) EXPECT_TRUE(Named(n)->ActiveInScene()) << n << ", " << when;
            for (auto& n : r.inactive) EXPECT_FALSE(Named(n)->ActiveInScene()) << n << ", " << when;
        };
        check("with the finger still down");
        Release(Pixel({0, 700}));
        Frames();
        check("after it lifted elsewhere");
        engine.reset();
    }
}

}  // namespace
}  // namespace qm::test
