// Level 2, the kitchen: the meat rule, the photo's lockout and the controller's subscription,
// on the real scene; and the level played through by finger at a small screen.

#include <string>

#include <gtest/gtest.h>

#include "flow/SoundCue.h"
#include "interaction/DragDrop.h"
#include "engine/Animation.h"
#include "RoomTest.h"

namespace qm::test {
namespace {

class Level2Test : public RoomTest {
protected:
    Level2Test() : RoomTest("Level2") {}
    // The three things the meat changes, as "Meat3 DogHide Dog" active flags.
    std::string Room() const { return Flags({"Meat3", "DogHide", "Dog"}); }
};

TEST_F(Level2Test, OnlyTheMeatOnTheDropTargetBringsTheDogOut) {
    struct Row {
        const char* item;
        const char* target;
        bool dogOut;
    } rows[] = {
        {"ItemMeat", "Drop", true},
        {"ItemMeat", "Basket", false},
        {"ItemBall", "Drop", false},
        {"ItemMeat(Clone)", "Drop", false},  // the popup's enlarged copy
        {"itemmeat", "Drop", false},
        {"ItemMeat", "drop", false},
    };
    for (auto& r : rows) {
        SCOPED_TRACE(std::string(r.item) + " on " + r.target);
        Boot();
        EXPECT_EQ(Room(), "010");
        Call("MeatOnClick");
        GameObject* item = engine->Find("ItemMeat");
        GameObject* target = engine->Find("Drop");
        ASSERT_TRUE(item && target);
        item->SetName(r.item);
        target->SetName(r.target);
        Ref<GameObject> used(item);
        DragDrop::TriggerItemDrop.Raise(item, target);
        Frames();
        EXPECT_EQ(Room(), r.dogOut ? "101" : "010");
        EXPECT_EQ(!used, r.dogOut);
        engine.reset();
    }
}

TEST_F(Level2Test, EveryMeatDroppedRepeatsTheChange) {
    Boot();
    Call("MeatOnClick");
    Call("MeatOnClick");
    GameObject* drop = engine->Find("Drop");
    DragDrop::TriggerItemDrop.Raise(engine->Find("ItemMeat"), drop);
    Frames();
    Object("Dog")->SetActive(false);
    DragDrop::TriggerItemDrop.Raise(engine->Find("ItemMeat"), drop);
    Frames();
    EXPECT_EQ(Room(), "101");
    EXPECT_EQ(Count("ItemMeat"), 0);
}

TEST_F(Level2Test, ThePhotoIgnoresTapsFor0_6SecondsThenRestarts) {
    Boot();
    auto* photo = Object("GameObjectPhoto")->Get<Animator>();
    Call("PhotoOnClick");
    EXPECT_EQ(Flag("flag"), true);
    Frames(30);
    Call("PhotoOnClick");
    EXPECT_EQ(photo->PlayCount("PhotoAnimation"), 1);
    Frames(6);  // 0.6 s after the accepted tap
    EXPECT_EQ(Flag("flag"), false);
    Call("PhotoOnClick");
    EXPECT_EQ(photo->PlayCount("PhotoAnimation"), 2);
    EXPECT_EQ(photo->NormalizedTime(), 0);
    EXPECT_EQ(Room(), "010");
}

// Whatever looks tappable answers with a move and a sound, and only the basket's toy ends the
// level: a tap on the table makes the meat hop there, so the player knows where to start.
TEST_F(Level2Test, EachTappableThingAnswersWithItsOwnMoveAndSound) {
    struct Row {
        const char* tapped;
        const char* mover;  // whose animator plays
        const char* state;
        const char* outcome;
    } rows[] = {
        {"Photo", "Photo", "PhotoAnimation", ""},
        {"Table", "Meat", "Hop", ""},
        {"Kennel", "DogHide", "Blink", ""},
        {"Bowl", "Bowl", "Rattle", ""},
        {"Meat", "Meat", "Taken", ""},
        {"Basket", "", "", "game over"},
    };
    for (auto& r : rows) {
        SCOPED_TRACE(r.tapped);
        Boot();
        Tap(r.tapped);
        if (*r.mover) EXPECT_EQ(Named(r.mover)->Get<Animator>()->LastRequested(), r.state);
        auto* cue = Named(r.tapped)->Get<SoundCue>();
        ASSERT_TRUE(cue);
        EXPECT_EQ(cue->Plays(), 1);
        EXPECT_EQ(Outcome(), r.outcome);
    }
}

// The twinkle on the meat comes back every few seconds, and goes with the meat.
TEST_F(Level2Test, TheMeatTwinklesUntilItIsTaken) {
    Boot();
    GameObject* glint = Named("Glint");
    Seconds(0.3);
    EXPECT_GT(glint->rect.localScale.x, 0.5f);
    Seconds(2.5);
    EXPECT_GT(glint->rect.localScale.x, 0.5f);
    Seconds(1);
    EXPECT_LT(glint->rect.localScale.x, 0.1f);
    Tap("Meat");
    Frames(10);
    EXPECT_FALSE(glint->ActiveInScene());
}

TEST_F(Level2Test, OnlyTheActiveControllerListensToDrops) {
    Boot();
    EXPECT_EQ(DragDrop::TriggerItemDrop.Count(), 1);
    GameObject* level = engine->Find("Level");
    level->SetActive(false);
    EXPECT_EQ(DragDrop::TriggerItemDrop.Count(), 0);
    level->SetActive(true);
    EXPECT_EQ(DragDrop::TriggerItemDrop.Count(), 1);
    engine->LoadScene("Level2");
    Frames(2);
    EXPECT_EQ(DragDrop::TriggerItemDrop.Count(), 1);
    engine.reset();
    EXPECT_EQ(DragDrop::TriggerItemDrop.Count(), 0);
}

// By finger on a half-size screen: every drag delta is scaled back into canvas units.
TEST_F(Level2Test, PlayedByFingerToTheWinAndToTheGameOver) {
    Boot(540, 960);
    Tap(*engine->Find("Meat"));
    EXPECT_FALSE(engine->Find("Meat"));
    ASSERT_EQ(Count("GotAnItem(Clone)"), 1);
    Tap(Vec2{270, 480});  // the enlarged meat in the middle of the popup
    EXPECT_EQ(Count("GotAnItem(Clone)"), 0);

    GameObject* meat = engine->Find("ItemMeat");
    ASSERT_TRUE(meat);
    EXPECT_EQ(meat->AnchoredPosition(), (Vec2{-400, 0}));
    Drag(*meat, *Object("DogHide"));
    EXPECT_EQ(Room(), "101");
    EXPECT_FALSE(engine->Find("ItemMeat"));

    Tap(*Object("Dog"));
    EXPECT_TRUE(Object("Win")->ActiveInScene());

    Boot(540, 960);
    Tap(*engine->Find("Basket"));
    EXPECT_TRUE(Object("GameOver")->ActiveInScene());
    EXPECT_FALSE(Object("Win")->ActiveInScene());
}

}  // namespace
}  // namespace qm::test
