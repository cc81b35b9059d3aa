// Keyboard play asks each widget how it is played: a widget it has never heard of is reached and
// used by keys through the widget's own answers, on a fixture room of the test's.

#include <string>
#include <vector>

#include "app/KeyboardPlay.h"
#include "engine/Ui.h"
#include "engine/registry.h"
#include "interaction/KeyPlay.h"
#include "interaction/registry.h"
#include "services/registry.h"
#include "support/Harness.h"

namespace qm::test {
namespace {

// A widget only this test knows: it answers every pointer event, notes what reached it, and
// answers the key contract as the test sets it. Carried, it goes only on objects of one name.
class Lever : public Component, public IPointerDown, public IBeginDrag, public IDrag, public IEndDrag, public IKeyPlay {
public:
    bool stop = true;
    Enter enter = Enter::Tap;
    std::string dropsOn;

    int downs = 0, begins = 0, drags = 0, ends = 0;
    Vec2 endedAt;  // screen pixels, y up

    static void Describe(Describer<Lever>&) {}
    void OnPointerDown(PointerEventData&) override { ++downs; }
    void OnBeginDrag(PointerEventData&) override { ++begins; }
    void OnDrag(PointerEventData&) override { ++drags; }
    void OnEndDrag(PointerEventData& e) override {
        ++ends;
        endedAt = e.position;
    }

    bool RingStop() const override { return stop; }
    Enter OnEnter() const override { return enter; }
    bool DropsOn(const GameObject& target) const override { return target.Name() == dropsOn; }
};

// Read top to bottom: Bell (a plain button), Lever, then Socket and Bin side by side (images
// only, no stops of their own). Bin carries the item drop tag; the lever takes no notice of it.
const char* kRoom = R"({"objects": [
  {"name": "MainCanvas", "rect": {"stretch": true}, "components": [{"type": "Canvas"}], "children": [
    {"name": "Bell", "rect": {"pos": [0, 600], "size": [300, 200]}, "components": [{"type": "Image"}, {"type": "Button"}]},
    {"name": "Lever", "rect": {"pos": [0, 0], "size": [300, 300]}, "components": [{"type": "Image"}, {"type": "Lever"}]},
    {"name": "Socket", "rect": {"pos": [-250, -600], "size": [300, 300]}, "components": [{"type": "Image"}]},
    {"name": "Bin", "tag": "Dropable", "rect": {"pos": [250, -600], "size": [300, 300]}, "components": [{"type": "Image"}]}]}]})";

class KeyboardPlayTest : public HarnessTest {
protected:
    void SetUp() override {
        RegisterEngine(registry);
        RegisterServices(registry);
        RegisterInteraction(registry);
        registry.Add<Lever>("Lever");
        WriteScene("Fixture", kRoom);
        Boot("Fixture");
        keys = std::make_unique<KeyboardPlay>(*engine);
        lever = Named("Lever")->Get<Lever>();
    }
    void TearDown() override {
        keys.reset();
        HarnessTest::TearDown();
    }

    // As the game runs a key: frames until the finger it plays is over.
    void Key(const std::string& name) {
        ASSERT_TRUE(keys->Key(name)) << name;
        for (int i = 0; i < 120 && (i == 0 || keys->Busy()); ++i) Frame();
        Frame();
    }
    void Frame() {
        keys->BeforeFrame();
        Frames();
        keys->AfterFrame();
    }

    std::unique_ptr<KeyboardPlay> keys;
    Lever* lever = nullptr;
};

TEST_F(KeyboardPlayTest, TheRingStopsOnANewWidgetUnlessItDeclines) {
    Key("tab");
    EXPECT_EQ(keys->Focused(), Named("Bell"));
    Key("tab");
    EXPECT_EQ(keys->Focused(), Named("Lever"));
    Key("down");
    EXPECT_EQ(keys->Focused(), Named("Lever")) << "the images below are no stops";

    lever->stop = false;
    Key("tab");
    EXPECT_EQ(keys->Focused(), Named("Bell"));
    Key("tab");
    EXPECT_EQ(keys->Focused(), Named("Bell")) << "the only stop left";
}

// Its answer wins over what its pointer interfaces suggest: it answers drags, yet a tap
// widget is only tapped.
TEST_F(KeyboardPlayTest, EnterTapsOrHoldsAsTheWidgetSays) {
    Key("tab");
    Key("tab");
    ASSERT_EQ(keys->Focused(), Named("Lever"));
    Key("return");
    EXPECT_EQ(lever->downs, 1);
    EXPECT_EQ(lever->begins, 0);
    EXPECT_FALSE(keys->Carrying());

    lever->enter = IKeyPlay::Enter::Hold;
    Key("return");
    EXPECT_EQ(lever->downs, 2);
    Key("right");
    Key("up");
    EXPECT_EQ(lever->begins, 1);
    EXPECT_EQ(lever->drags, 2);
    EXPECT_EQ(lever->ends, 0) << "still held";
    Key("return");
    EXPECT_EQ(lever->ends, 1);
}

TEST_F(KeyboardPlayTest, ACarriedWidgetGoesOnlyWhereItSaysAndIsDroppedThereByAFinger) {
    lever->enter = IKeyPlay::Enter::Carry;
    lever->dropsOn = "Socket";
    Key("tab");
    Key("tab");
    Key("return");
    ASSERT_TRUE(keys->Carrying());
    EXPECT_EQ(lever->downs, 0) << "picking up plays no finger yet";
    EXPECT_EQ(keys->Focused(), Named("Socket"));
    Key("tab");
    EXPECT_EQ(keys->Focused(), Named("Socket")) << "the tagged bin is not the lever's";

    Key("return");
    EXPECT_FALSE(keys->Carrying());
    EXPECT_EQ(lever->downs, 1);
    EXPECT_EQ(lever->begins, 1);
    ASSERT_EQ(lever->ends, 1);
    Vec2 socket = At(*Named("Socket"));
    EXPECT_NEAR(lever->endedAt.x, socket.x, 1);
    EXPECT_NEAR(lever->endedAt.y, engine->ViewportHeight() - socket.y, 1);

    // Escape puts it back: the ring returns to it, and no finger is played.
    Key("tab");
    ASSERT_EQ(keys->Focused(), Named("Lever"));
    Key("return");
    ASSERT_TRUE(keys->Carrying());
    Key("escape");
    EXPECT_FALSE(keys->Carrying());
    EXPECT_EQ(keys->Focused(), Named("Lever"));
    EXPECT_EQ(lever->downs, 1);
}

}  // namespace
}  // namespace qm::test
