// Level 18: when the sofa may slide (decided once, when its drag begins), the bands the sofa
// and the heavy dogs are kept in, and what physics does with a held dog, on a small room of the
// test's own; then the real room played by finger.

#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "engine/Physics.h"
#include "engine/Ui.h"
#include "support/GameTypes.h"

namespace qm::test {
namespace {

// In canvas units (origin at the centre, y up), drawn back to front:
//
//   MainCanvas
//   ├── Floor          bare box collider, top edge at -650
//   ├── Sofa           600×200 at (0, -550): Level18Sofa
//   │   └── SofaColliders
//   │       ├── Seat   box 600×40 along the sofa's top (y -470…-430)
//   │       └── Spare  box 200×100 at (-400, -600), switched off, over where DogB stands
//   └── Dogs
//       ├── DogA       on the seat (150, -330)
//       └── DogB       on the floor (-400, -550), inside the switched-off Spare
const char* kSofaRoom = R"({"objects": [
  {"name": "MainCanvas", "rect": {"stretch": true}, "components": [{"type": "Canvas"}], "children": [
    {"name": "Floor", "rect": {"pos": [0, -750], "size": [2000, 200]}, "components": [{"type": "BoxCollider2D"}]},
    {"name": "Sofa", "rect": {"pos": [0, -550], "size": [600, 200]}, "components": [{"type": "Image"}, {"type": "Level18Sofa"}],
     "children": [{"name": "SofaColliders", "rect": {"stretch": true}, "children": [
       {"name": "Seat", "rect": {"pos": [0, 100], "size": [600, 40]}, "components": [{"type": "BoxCollider2D"}]},
       {"name": "Spare", "active": false, "rect": {"pos": [-400, -50], "size": [200, 100]}, "components": [{"type": "BoxCollider2D"}]}]}]},
    {"name": "Dogs", "rect": {"stretch": true}, "children": [
      {"name": "DogA", "rect": {"pos": [150, -330], "size": [160, 200]},
       "components": [{"type": "Image"}, {"type": "CanvasGroup"}, {"type": "Rigidbody2D"}, {"type": "CapsuleCollider2D"}, {"type": "Level18Dragable"}]},
      {"name": "DogB", "rect": {"pos": [-400, -550], "size": [160, 200]},
       "components": [{"type": "Image"}, {"type": "CanvasGroup"}, {"type": "Rigidbody2D"}, {"type": "CapsuleCollider2D"}, {"type": "Level18Dragable"}]}]}]}]})";

std::string Edited(std::string text, const std::string& from, const std::string& to) {
    if (!from.empty()) text.replace(text.find(from), from.size(), to);
    return text;
}

// The room above on the game's own templates and art; the real one on the game's assets.
class Level18Test : public HarnessTest {
protected:
    Level18Test() : HarnessTest({"Prefabs", "art"}) {}
    void SetUp() override { RegisterGame(registry); }
    void BootRoom(const std::string& json, int w = 1080, int h = 1920) {
        WriteScene("Sofa", json);
        Boot("Sofa", {.width = w, .height = h});
        Frames(30);  // the dogs settle
    }
    GameObject& Sofa() const { return *Named("Sofa"); }
    // A finger dragged from one canvas point to another.
    void DragCanvas(Vec2 from, Vec2 to) { Drag(Pixel(from), Pixel(to)); }
    // A finger on the sofa's front, away from the dogs, drags it by dx canvas units.
    void DragSofa(float dx) { DragCanvas({-150, -600}, {-150 + dx, -600}); }
};

// Whether a sofa drag moves it, by what stands where when the drag begins.
TEST_F(Level18Test, TheSofaSlidesOnlyIfNoDogTouchesAnActiveSofaColliderWhenTheDragBegins) {
    const std::string dogAOnTheFloor = R"("pos": [450, -550], "size": [160, 200])";
    struct Row {
        const char* name;
        std::string from, to;
        bool slides;
    } rows[] = {
        {"a dog sits on the seat", "", "", false},
        {"the dog on the seat is off", R"("name": "DogA", "rect")", R"("name": "DogA", "active": false, "rect")", true},
        {"only a dog inside a switched-off collider", R"("pos": [150, -330], "size": [160, 200])", dogAOnTheFloor, true},
        {"that collider switched on", R"("name": "Spare", "active": false)", R"("name": "Spare")", false},
        {"no SofaColliders in the room", R"("name": "SofaColliders")", R"("name": "Cushions")", true},
        {"no Dogs in the room", R"("name": "Dogs")", R"("name": "Pets")", true},
    };
    for (auto& r : rows) {
        SCOPED_TRACE(r.name);
        BootRoom(Edited(kSofaRoom, r.from, r.to));
        DragSofa(100);
        EXPECT_EQ(Sofa().AnchoredPosition().x, r.slides ? 100 : 0);
        EXPECT_EQ(Sofa().AnchoredPosition().y, -550);
        engine.reset();
    }
}

// The test is made once: a dog moved off during a refused drag does not free that drag, and the
// next drag is tested afresh.
TEST_F(Level18Test, ARefusedDragStaysRefusedAndTheNextOneIsTestedAfresh) {
    BootRoom(kSofaRoom);
    Press(Pixel({-150, -600}));
    MoveTo(Pixel({-150, -600}), Pixel({-100, -600}));
    // The dog leaves the sofa while the finger is still down.
    auto* dog = Named("DogA");
    dog->Get<Rigidbody2D>()->SetBodyType(BodyType::Kinematic);
    dog->SetAnchoredPosition({450, -550});
    Frames(5);
    MoveTo(Pixel({-100, -600}), Pixel({100, -600}));
    Release(Pixel({100, -600}));
    EXPECT_EQ(Sofa().AnchoredPosition().x, 0);
    dog->Get<Rigidbody2D>()->SetBodyType(BodyType::Dynamic);
    Frames(30);

    DragSofa(100);
    EXPECT_EQ(Sofa().AnchoredPosition().x, 100);
}

// Finger movement in pixels becomes canvas units; the sofa stays in its band and on its line.
TEST_F(Level18Test, TheSofaFollowsTheFingerSidewaysWithinItsStops) {
    struct Row {
        int w, h;
        float start, dragPx, dy, end;
    } rows[] = {
        {1080, 1920, 0, 100, 300, 100},    // up and down are ignored
        {540, 960, 0, 50, 0, 100},         // a pixel is two canvas units
        {1080, 1920, 0, 400, 0, 170},
        {1080, 1920, 0, -400, 0, -170},
        {1080, 1920, 170, 10, 0, 170},
        {540, 960, -100, -200, 0, -170},
    };
    for (auto& r : rows) {
        SCOPED_TRACE(std::to_string(r.w) + " from " + std::to_string(r.start) + " by " + std::to_string(r.dragPx));
        BootRoom(Edited(kSofaRoom, R"("name": "Dogs")", R"("name": "Pets")"), r.w, r.h);
        Sofa().SetAnchoredPosition({r.start, -550});
        Vec2 from = Pixel({r.start - 150, -600});
        Drag(from, {from.x + r.dragPx, from.y - r.dy});
        EXPECT_NEAR(Sofa().AnchoredPosition().x, r.end, 1e-3);
        EXPECT_EQ(Sofa().AnchoredPosition().y, -550);
        engine.reset();
    }
}

// The heavy dog's band, clamped in the order floor, left, right; there is no ceiling.
TEST_F(Level18Test, ADraggedDogStaysAboveTheFloorLineAndInsideItsSidewaysBand) {
    struct Row {
        Vec2 start, delta, end;
    } rows[] = {
        {{0, 0}, {100, -50}, {100, -50}},
        {{0, 0}, {50, -900}, {50, -550}},
        {{0, 0}, {-900, 0}, {-430, 0}},
        {{2500, 0}, {300, 0}, {2590, 0}},
        {{-400, -500}, {-100, -200}, {-430, -550}},
        {{0, 0}, {0, 5000}, {0, 5000}},
    };
    for (auto& r : rows) {
        SCOPED_TRACE(std::to_string(r.start.x) + "," + std::to_string(r.start.y) + " by " + std::to_string(r.delta.x) +
                     "," + std::to_string(r.delta.y));
        BootRoom(kSofaRoom, 540, 960);  // the delta is in pixels: half a canvas unit each
        auto* dog = Named("DogA");
        dog->SetAnchoredPosition(r.start);
        PointerEventData move;
        move.delta = r.delta * 0.5f;
        dynamic_cast<IDrag*>(dog->GetByTypeName("Level18Dragable"))->OnDrag(move);
        EXPECT_EQ(dog->AnchoredPosition(), r.end);
        engine.reset();
    }
}

// Held by the finger the dog is not pushed, even by a dog dropped onto it; let go, it falls.
TEST_F(Level18Test, AHeldDogIsNotPushedAndFallsOnceLetGo) {
    BootRoom(kSofaRoom);
    auto* held = Named("DogB");
    auto* other = Named("DogA");
    Vec2 from = held->AnchoredPosition();
    Vec2 up{from.x, 0};
    Press(Pixel(from));
    MoveTo(Pixel(from), Pixel(up));
    Vec2 holding = held->AnchoredPosition();
    EXPECT_EQ(held->Get<Rigidbody2D>()->Type(), BodyType::Kinematic);
    other->Get<Rigidbody2D>()->SetBodyType(BodyType::Kinematic);
    other->SetAnchoredPosition({from.x + 40, 260});
    Frames();
    other->Get<Rigidbody2D>()->SetBodyType(BodyType::Dynamic);
    Frames(60);
    EXPECT_EQ(held->AnchoredPosition(), holding);
    EXPECT_GT(other->AnchoredPosition().y, holding.y) << "the dropped dog lies on the held one";

    Release(Pixel(up));
    EXPECT_EQ(held->Get<Rigidbody2D>()->Type(), BodyType::Dynamic);
    Frames(90);
    EXPECT_NEAR(held->AnchoredPosition().y, -550, 2) << "back down on the floor";
}

// The real room by finger: the sofa gives way only after the last dog is off it, and the dog
// behind it is found.
TEST_F(Level18Test, InTheRoomTheSofaMovesOnlyOnceTheLastHeavyDogIsOff) {
    Boot("Level18", {.width = 540, .height = 960, .assetsDir = QM_SOURCE_DIR "/assets", .frames = 30});
    auto slideSofa = [&] { DragCanvas({170, -560}, {-230, -560}); };
    auto dogOff = [&](const char* name, float x) {
        DragCanvas(Named(name)->AnchoredPosition(), {x, -700});
        Frames(60);
    };
    for (auto [name, x] : {std::pair{"Dog1", -400.f}, {"Dog2", -200.f}, {"Dog3", 50.f}}) {
        slideSofa();
        EXPECT_EQ(Named("Sofa")->AnchoredPosition().x, 170) << "before " << name << " is off";
        dogOff(name, x);
    }
    slideSofa();
    EXPECT_EQ(Named("Sofa")->AnchoredPosition().x, -170);
    Tap(Pixel(Named("Dog")->AnchoredPosition()));
    EXPECT_TRUE(engine->Find("Win(Clone)") && engine->Find("Win(Clone)")->ActiveInScene());
}

// Once the sofa is clear of the dog, the dog is drawn and hit in front of every heavy dog, even
// one let go right over it; brought back over the dog, the sofa hides it again.
TEST_F(Level18Test, TheClearedDogIsInFrontOfTheHeavyDogsAndBehindTheSofaAgainWhenItReturns) {
    Boot("Level18", {.width = 540, .height = 960, .assetsDir = QM_SOURCE_DIR "/assets", .frames = 30});
    GameObject* dog = Named("Dog");
    auto slideSofa = [&](float from, float to) {
        DragCanvas({from, -560}, {to, -560});
        Frames(2);
    };
    auto inFront = [&](const char* other) { return dog->SiblingIndex() > Named(other)->SiblingIndex(); };
    DragCanvas(Named("Dog1")->AnchoredPosition(), {-400, -700});
    DragCanvas(Named("Dog2")->AnchoredPosition(), {-200, -700});
    DragCanvas(Named("Dog3")->AnchoredPosition(), {345, -700});  // straight down over the dog
    Frames(60);
    ASSERT_LT(std::abs(Named("Dog3")->AnchoredPosition().x - 345), 20);
    EXPECT_FALSE(inFront("Sofa"));
    EXPECT_FALSE(inFront("Dogs"));

    slideSofa(170, -230);
    ASSERT_EQ(Named("Sofa")->AnchoredPosition().x, -170);
    EXPECT_TRUE(inFront("Dogs"));
    Tap(Pixel({345, -500}));  // where the grey pug stands behind it
    GameObject* win = engine->Find("Win(Clone)");
    ASSERT_TRUE(win && win->ActiveInScene());
    win->SetActive(false);

    // Half way back the sofa's end is over the dog again.
    slideSofa(0, 170);
    EXPECT_EQ(Named("Sofa")->AnchoredPosition().x, 0);
    EXPECT_FALSE(inFront("Sofa"));
    Tap(Pixel({300, -330}));  // the dog's head, under the sofa's back
    EXPECT_FALSE(win->ActiveInScene());
}

}  // namespace
}  // namespace qm::test
