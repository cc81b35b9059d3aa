// Level 17: the dog comes only on a report of page 0 with ball, meat and door all active in
// the scene, and only while the level is the one listening.

#include <string>

#include <gtest/gtest.h>

#include "PagedRoomTest.h"
#include "flow/SoundCue.h"
#include "engine/Animation.h"

namespace qm::test {
namespace {

// Checks on the real scene when the dog comes home, which call it gives until then, and how the
// carpet takes and marks its two items. The tests switch the ball, meat, door and dog objects
// directly, then either send a page report, raise a drop, or move the strip and let time pass.
// Those inputs are separate: a report can bring the dog at once, while the calls follow the
// strip's position after a delay. Barks and rattles are running counts, so the tests compare them
// before and after a step.
class Level17Test : public PagedRoomTest {
protected:
    Level17Test() : PagedRoomTest("Level17") {}
    void SetUp() override {
        PagedRoomTest::SetUp();
        // Booting here gives each test a scene of its own, but the rows of a table share that
        // scene, so a row has to set or undo whatever the row before it left behind.
        Boot();
    }
};

TEST_F(Level17Test, TheDogComesOnlyOnPage0WithAllThree) {
    const struct {
        bool ball, meat, door;
        int page;
        bool dog;
    } rows[] = {
        {true, true, true, 0, true},  {true, true, true, 1, false},  {true, true, true, 2, false},
        {false, true, true, 0, false}, {true, false, true, 0, false}, {true, true, false, 0, false},
        {true, true, true, -1, false},
    };
    for (auto& r : rows) {
        SCOPED_TRACE(r.page);
        // The dog stays once it has come, so without this the first row's dog would still be
        // showing in the rows that expect none.
        Object("GameObjectDog")->SetActive(false);
        Object("GameObjectBall")->SetActive(r.ball);
        Object("GameObjectMeat")->SetActive(r.meat);
        Object("GameObjectDoor")->SetActive(r.door);
        Report(r.page);
        EXPECT_EQ(Active("GameObjectDog"), r.dog) << r.ball << r.meat << r.door;
        // The reported page is stored even when it brings no dog, and it is stored as it came: the
        // last row reads back -1.
        EXPECT_EQ(Int("page"), r.page);
    }
}

TEST_F(Level17Test, AnAncestorOutOfTheSceneCountsAsInactive) {
    Object("GameObjectBall")->SetActive(true);
    Object("GameObjectMeat")->SetActive(true);
    Object("GameObjectDoor")->SetActive(true);
    Object("GameObjectDoor")->Parent()->SetActive(false);  // the door's own flag is still set
    Report(0);
    EXPECT_FALSE(Active("GameObjectDog"));
    // Only the parent changes between the two reports, so the dog's coming now shows that the door
    // is judged together with its ancestors.
    Object("GameObjectDoor")->Parent()->SetActive(true);
    Report(0);
    EXPECT_TRUE(Active("GameObjectDog"));
    // Nothing takes it back.
    Object("GameObjectDoor")->SetActive(false);
    // With the door shut, page 1 and then page 0 are reported, so the dog that is out meets both a
    // wrong page and a missing condition and must outlast them.
    Report(1);
    Report(0);
    EXPECT_TRUE(Active("GameObjectDog"));
}

TEST_F(Level17Test, OnlyTheCarpetTakesTheBallAndTheMeat) {
    GameObject* carpet = engine->Find("Carpet");
    ASSERT_TRUE(carpet);
    // The first two rows offer a right item to a wrong target, the next two a wrong name to the
    // carpet. "Itemball" differs from "ItemBall" in one letter's case, so names must match
    // exactly.
    const struct {
        const char* item;
        GameObject* drop;
        const char* shown;  // the field that the drop shows, or none
    } rows[] = {
        {"ItemBall", Object("GameObjectDoor")->Parent(), nullptr},
        {"ItemMeat", Object("GameObjectDog"), nullptr},
        {"ItemLeaf", carpet, nullptr},
        {"Itemball", carpet, nullptr},
        {"ItemBall", carpet, "GameObjectBall"},
        {"ItemMeat", carpet, "GameObjectMeat"},
    };
    for (auto& r : rows) {
        SCOPED_TRACE(std::string(r.item) + " on " + r.drop->Name());
        // Both are cleared because the ball's row comes just before the meat's, which expects the
        // ball hidden.
        Object("GameObjectBall")->SetActive(false);
        Object("GameObjectMeat")->SetActive(false);
        // The ball's prefab serves for each item and is only renamed, so the meat's row passes on
        // the object's name alone.
        GameObject* item = engine->Instantiate(*engine->LoadTemplate("Prefabs/ItemBall"));
        item->SetName(r.item);
        EXPECT_EQ(DropUsesUp(item, r.drop), r.shown != nullptr);
        for (const char* f : {"GameObjectBall", "GameObjectMeat"})
            EXPECT_EQ(Active(f), r.shown && std::string(r.shown) == f) << f;
    }
}

// The two events are reached through their classes, not through the scene, so a subscription left
// behind would outlive the level and still be raised in the next one.
TEST_F(Level17Test, ALeftLevelNoLongerListens) {
    EXPECT_TRUE(PageSwiper::TriggerPageChanged.HasSubscribers());
    engine->LoadScene("Menu");
    Frames();
    EXPECT_FALSE(PageSwiper::TriggerPageChanged.HasSubscribers());
    EXPECT_FALSE(DragDrop::TriggerItemDrop.HasSubscribers());
}

// The dog's calls from outside: which one stands for what the room shows, after half a second,
// never bringing the dog itself.
TEST_F(Level17Test, TheDogCallsFromWhereThePlayerHasToGo) {
    // The strip moves 1080 for each screen: 0 is home, -1080 the carpet's screen and -2160 the
    // kitchen. At -12 it rests on none of them, so no call is due although the door is open and
    // both items lie there.
    const struct {
        const char* name;
        bool ball, meat, door, dog;
        float stripX;
        const char* call;  // the one call shown, or none
    } rows[] = {
        {"nothing on the carpet", false, false, true, false, -1080, nullptr},
        {"only the ball", true, false, false, false, -1080, nullptr},
        {"both on the carpet, on the carpet's screen", true, true, false, false, -1080, "ToDoor"},
        {"both on the carpet, at home", true, true, false, false, 0, "ToDoor"},
        {"both on the carpet, in the kitchen", true, true, false, false, -2160, "AtDoor"},
        {"door open, in the kitchen", true, true, true, false, -2160, "ToHome"},
        {"door open, on the carpet's screen", true, true, true, false, -1080, "ToHome"},
        {"door open, at home", true, true, true, false, 0, "Nudge"},
        {"door open, the strip still settling home", true, true, true, false, -12, nullptr},
        {"the dog is home", true, true, true, true, 0, nullptr},
        {"door open early, in the kitchen", false, false, true, false, -2160, "Wants"},
        {"door open with only the ball, in the kitchen", true, false, true, false, -2160, "Wants"},
        {"door open early, on the carpet's screen", false, true, true, false, -1080, nullptr},
        {"door open early, the dog somehow home", false, false, true, true, -2160, nullptr},
    };
    SoundCue* bark = engine->Find("Bark")->Get<SoundCue>();
    for (auto& r : rows) {
        SCOPED_TRACE(r.name);
        Object("GameObjectBall")->SetActive(r.ball);
        Object("GameObjectMeat")->SetActive(r.meat);
        Object("GameObjectDoor")->SetActive(r.door);
        Object("GameObjectDog")->SetActive(r.dog);
        engine->Find("Strip")->SetAnchoredPosition({r.stripX, 0});
        Seconds(0.6);
        // The first bark falls within the 0.6 seconds already passed, so it is left out of the
        // count. The 4.1 seconds below then add exactly one repeat where a call stands, and none
        // elsewhere.
        int before = bark->Plays();
        // All five are checked in each row, so a second call showing beside the right one fails
        // too. The null test comes first because a string cannot be built from a null name.
        for (const char* call : {"ToDoor", "AtDoor", "ToHome", "Nudge", "Wants"})
            EXPECT_EQ(Named(call)->ActiveSelf(), r.call && std::string(r.call) == call) << call;
        EXPECT_EQ(Active("GameObjectDog"), r.dog);  // only the strip's report brings it
        Seconds(4.1);
        EXPECT_EQ(bark->Plays() - before, r.call ? 1 : 0);  // and it keeps calling
        // Back to nothing for the next row: every call goes at once.
        Object("GameObjectBall")->SetActive(false);
        // The meat is left as the row set it: one item on the carpet with the door shut asks for
        // no call.
        Object("GameObjectDoor")->SetActive(false);
        Object("GameObjectDog")->SetActive(false);
        // A single frame is enough for a call to go, whereas showing one takes half a second.
        Frames();
        for (const char* call : {"ToDoor", "AtDoor", "ToHome", "Nudge", "Wants"}) EXPECT_FALSE(Named(call)->ActiveSelf()) << call;
    }
}

TEST_F(Level17Test, TheShutDoorRattlesWithEachBarkAndTheDogBarksHome) {
    Object("GameObjectBall")->SetActive(true);
    Object("GameObjectMeat")->SetActive(true);
    engine->Find("Strip")->SetAnchoredPosition({-2160, 0});
    Animator* leaf = Named("DoorClose")->Get<Animator>();
    SoundCue* bark = engine->Find("Bark")->Get<SoundCue>();
    Seconds(0.6);
    EXPECT_EQ(leaf->PlayCount("Rattle"), 1);
    // Exactly one more rattle by 4.7 seconds bounds the repeat from both sides: a much slower one
    // would leave the count at 1, a much quicker one would take it to 3.
    Seconds(4.1);
    EXPECT_EQ(leaf->PlayCount("Rattle"), 2);
    int barks = bark->Plays();
    Object("GameObjectDoor")->SetActive(true);
    engine->Find("Strip")->SetAnchoredPosition({0, 0});
    // Two frames are far less than the half second a nudge waits for, so the report arrives first.
    // A longer wait here would let the nudge show and add a bark to the count below.
    Frames(2);
    Report(0);
    Seconds(1);
    EXPECT_TRUE(Active("GameObjectDog"));
    EXPECT_FALSE(Named("Nudge")->ActiveSelf());
    EXPECT_EQ(bark->Plays(), barks + 1);  // the dog's own bark, no call over it
    EXPECT_EQ(leaf->PlayCount("Rattle"), 2);
}

// The carpet's two places: each bobs while its own item is in the bar (also while dragged from
// there), pulses otherwise, and goes once its item lies on the carpet.
TEST_F(Level17Test, ThePlaceOfTheItemInTheBarBobs) {
    GameObject* bar = engine->Find("Inventory");
    ASSERT_TRUE(bar);
    const struct {
        const char* name;
        bool ballHeld, meatHeld, ballPlaced, meatPlaced;
        const char* ballSpot;  // the ball place's state, or nullptr when it is gone
        const char* meatSpot;
    } rows[] = {
        {"an empty bar", false, false, false, false, "Pulse", "Pulse"},
        {"the ball held", true, false, false, false, "Here", "Pulse"},
        {"the meat held", false, true, false, false, "Pulse", "Here"},
        {"both held", true, true, false, false, "Here", "Here"},
        {"the ball placed, the meat held", false, true, true, false, nullptr, "Here"},
        {"both placed", false, false, true, true, nullptr, nullptr},
        {"only a look-alike name in the bar", false, false, false, false, "Pulse", "Pulse"},
    };
    for (auto& r : rows) {
        SCOPED_TRACE(r.name);
        // Walking up by index works only while Destroy leaves the children in their slots until a
        // later frame; if they went at once, the indices would shift and every second child would
        // be skipped. The frame after the loop comes before the new items are put in.
        for (int i = 0; i < bar->ChildCount(); ++i) engine->Destroy(bar->Child(i));
        Frames();
        // Both items are made from the ball's prefab and differ only in name, so the name is what
        // tells the places which item is held.
        auto hold = [&](const char* name) {
            GameObject* o = engine->InstantiateUnder(*engine->LoadTemplate("Prefabs/ItemBall"), *bar, {0, 0, 0}, {1, 1, 1});
            o->SetName(name);
        };
        if (r.ballHeld) hold("ItemBall");
        if (r.meatHeld) hold("ItemMeat");
        // This row's flags equal those of the empty bar, so it is picked out by its title.
        // Rewording the title in the table alone would leave the bar empty and the row would still
        // pass.
        if (std::string(r.name) == "only a look-alike name in the bar") hold("Itemball");
        Object("GameObjectBall")->SetActive(r.ballPlaced);
        Object("GameObjectMeat")->SetActive(r.meatPlaced);
        Frames(2);
        for (auto [spot, want] : {std::pair{"BallSpot", r.ballSpot}, std::pair{"MeatSpot", r.meatSpot}}) {
            GameObject* o = Named(spot);
            EXPECT_EQ(o->ActiveSelf(), want != nullptr) << spot;
            // A place that is gone has no state to compare, and the string built from want below
            // must not be given null.
            if (!want) continue;
            EXPECT_EQ(o->Get<Animator>()->Current(), want) << spot;
            EXPECT_EQ(o->FindChild("Glow")->ActiveSelf(), std::string(want) == "Here") << spot;
        }
    }
}

// A tap on the carpet makes both places hop once, and then they pulse again.
TEST_F(Level17Test, AHopOfThePlacesEndsInAPulse) {
    auto* ball = Named("BallSpot")->Get<Animator>();
    // The hop is started on the animator itself, without a tap, and on the ball's place alone, so
    // this covers how the hop ends and not what sets it off.
    ball->Play("Hop");
    Frames();
    EXPECT_EQ(ball->Current(), "Hop");
    // The wait has to be longer than the hop, since nothing here plays the pulse: the animator
    // must pass into it by itself.
    Seconds(0.7);
    EXPECT_EQ(ball->Current(), "Pulse");
}

}  // namespace
}  // namespace qm::test
