// Level 8, the sunroom: the tap's three answers, the fill's 101 steps and the bar drawn as it
// grows, the taps it refuses meanwhile, the pail and flower drops, and the room by finger.

#include <string>

#include <gtest/gtest.h>

#include "RoomTest.h"
#include "interaction/DragDrop.h"
#include "engine/DrawList.h"

namespace qm::test {
namespace {

class Level8Test : public RoomTest {
protected:
    Level8Test() : RoomTest("Level8") {}

    bool Filling() const { return Flag("WaterFlag"); }
    void Drop(const std::string& item, const std::string& target) {
        DragDrop::TriggerItemDrop.Raise(engine->Find(item), engine->Find(target));
    }
    // Which of the room's objects are shown, as "1"/"0" for Pail Pail2 Water bar Flower Flower2 Dog.
    std::string Room() const { return Flags({"Pail", "Pail2", "Water", "WaterProgressBar", "Flower", "Flower2", "Dog"}); }
    // The bar's fill as drawn: the one flat rectangle in the water colour.
    const DrawItem* DrawnFill(const DrawList& list) const {
        for (auto& d : list)
            if (d.kind == DrawKind::Fill && d.color.r == 90 && d.color.g == 169 && d.color.b == 214) return &d;
        return nullptr;
    }
};

// One bar state per frame at 60 frames a second: the fill grows rightwards from a fixed left
// edge, and the pail is full at the end of the 101st wait.
TEST_F(Level8Test, TheFillTakes101StepsAndTheBarIsDrawnAsItGrows) {
    Boot();
    EXPECT_EQ(Room(), "1000100");
    Call("WaterOnClick");
    GameObject* level = Object("WaterProgressBarLevel");
    float left = 0;
    for (int i = 0; i <= 100; ++i) {
        SCOPED_TRACE("step " + std::to_string(i));
        EXPECT_EQ(level->rect.sizeDelta, (Vec2{2.0f * i, 10}));
        EXPECT_EQ(level->AnchoredPosition(), (Vec2{i - 100.0f, 0}));
        EXPECT_TRUE(Filling());
        EXPECT_EQ(Room(), "1011100");
        if (i > 0) {
            DrawList drawn = BuildDrawList(*engine);
            const DrawItem* fill = DrawnFill(drawn);
            ASSERT_TRUE(fill);
            // The gauge is drawn twice as wide as its 200 units, the screen at canvas scale.
            EXPECT_NEAR(fill->size.x, 4.0f * i, 0.01);
            float fillLeft = fill->centre.x - fill->size.x / 2;
            if (i == 1) left = fillLeft;
            EXPECT_NEAR(fillLeft, left, 0.01);
        }
        Frames();
    }
    EXPECT_FALSE(Filling());
    EXPECT_EQ(Room(), "0100100");
    EXPECT_FALSE(DrawnFill(BuildDrawList(*engine)));
}

TEST_F(Level8Test, WhileThePailFillsTheTapAndThePailIgnoreTaps) {
    Boot();
    Call("WaterOnClick");
    Frames(40);
    Call("WaterOnClick");
    Call("PailOnClick");
    Frames(20);
    Call("WaterOnClick");
    EXPECT_EQ(Room(), "1011100");
    EXPECT_EQ(CountShown("ItemPail"), 0);
    EXPECT_EQ(CountShown("GotAnItem(Clone)"), 0);
    Frames(40);  // the same 101 frames as an undisturbed fill
    EXPECT_TRUE(Filling());
    Frames(1);
    EXPECT_EQ(Room(), "0100100");
    // Once full the tap answers again: it simply runs, since no empty pail stands below.
    Call("WaterOnClick");
    EXPECT_EQ(Room(), "0110100");
    EXPECT_FALSE(Filling());
}

TEST_F(Level8Test, TheTapTogglesUnlessItFillsTheEmptyPail) {
    struct Row {
        bool pail, waterOn;
        bool waterAfter, fills;
    } rows[] = {
        {true, false, true, true},
        {false, false, true, false},
        {false, true, false, false},
        {true, true, false, false},  // turning it off wins over filling
    };
    for (auto& r : rows) {
        SCOPED_TRACE(std::string("pail ") + (r.pail ? "in place" : "away") + ", water " + (r.waterOn ? "on" : "off"));
        Boot();
        Object("Pail")->SetActive(r.pail);
        Object("Water")->SetActive(r.waterOn);
        Call("WaterOnClick");
        EXPECT_EQ(Object("Water")->ActiveSelf(), r.waterAfter);
        EXPECT_EQ(Filling(), r.fills);
        EXPECT_EQ(Object("WaterProgressBar")->ActiveSelf(), r.fills);
    }
}

TEST_F(Level8Test, DropsOfThePailsOnTheTapPlaceAndTheFlower) {
    struct Row {
        const char* take;  // the handler that puts the item into the bar
        const char* item;
        const char* target;
        bool waterOn;
        const char* room;  // after the drop, as Room() spells it
        bool used;
        bool fills;
    } rows[] = {
        {"PailOnClick", "ItemPail", "Drop", false, "1000100", true, false},
        {"PailOnClick", "ItemPail", "Drop", true, "1011100", true, true},
        {"PailOnClick", "ItemPail", "Flower", false, "0000100", false, false},
        {"Pail2OnClick", "ItemPail2", "Drop", false, "1100100", true, false},
        {"Pail2OnClick", "ItemPail2", "Flower", false, "1000011", true, false},
        {"Pail2OnClick", "ItemPail2", "Bed", false, "1000100", false, false},
        {"Pail2OnClick", "ItemPail2(Clone)", "Flower", false, "1000100", false, false},  // the popup's copy
    };
    for (auto& r : rows) {
        SCOPED_TRACE(std::string(r.item) + " on " + r.target + (r.waterOn ? ", water on" : ""));
        Boot();
        Call(r.take);
        GameObject* item = engine->Find(r.take == std::string("PailOnClick") ? "ItemPail" : "ItemPail2");
        ASSERT_TRUE(item);
        item->SetName(r.item);
        Object("Water")->SetActive(r.waterOn);
        GameObject* target = engine->Find(r.target);
        ASSERT_TRUE(target);
        bool used = DropUsesUp(item, target);
        EXPECT_EQ(Room(), r.room);
        EXPECT_EQ(used, r.used);
        EXPECT_EQ(Filling(), r.fills);
    }
}

// A second empty pail dropped while the water runs starts a second fill beside the first; the
// first to finish hides the bar, and the pail ends full either way.
TEST_F(Level8Test, TwoFillsRunSideBySideAndTheFirstToFinishHidesTheBar) {
    Boot();
    Call("PailOnClick");
    Call("Pail2OnClick");
    engine->Find("ItemPail2")->SetName("ItemPail");  // a second empty pail
    Object("Water")->SetActive(true);
    Drop("ItemPail", "Drop");
    Frames(30);
    Drop("ItemPail", "Drop");
    Frames(71);
    EXPECT_FALSE(Filling());
    EXPECT_EQ(Room(), "0100100");
    Frames(29);
    EXPECT_EQ(Object("WaterProgressBarLevel")->rect.sizeDelta, (Vec2{200, 10}));
    Frames(1);
    EXPECT_EQ(Room(), "0100100");
}

// By finger on a half-size screen, through the real buttons and drop targets.
TEST_F(Level8Test, PlayedByFingerToTheWinAndToTheGameOver) {
    Boot(540, 960);
    Tap(*engine->Find("Tap"));
    EXPECT_TRUE(Filling());
    Frames(101);
    EXPECT_EQ(Room(), "0100100");
    Tap(*Object("Pail2"));
    ASSERT_EQ(CountShown("GotAnItem(Clone)"), 1);
    Tap(Pixel({0, 0}));  // the enlarged pail in the middle of the popup
    EXPECT_EQ(CountShown("GotAnItem(Clone)"), 0);
    Drag(*engine->Find("ItemPail2"), *Object("Flower"));
    EXPECT_EQ(Room(), "0100011");
    EXPECT_EQ(CountShown("ItemPail2"), 0);
    Tap(*Object("Dog"));
    EXPECT_EQ(Outcome(), "win");

    Boot(540, 960);
    Tap(*engine->Find("Bed"));
    EXPECT_EQ(Outcome(), "game over");
}

}  // namespace
}  // namespace qm::test
