// Level 12, the back yard: what the tap does with each pipe, which page reports bring the dog,
// the pipe's drop rule and the two subscriptions, on the real scene.

#include <string>

#include <gtest/gtest.h>

#include "PagedRoomTest.h"
#include "flow/SoundCue.h"
#include "engine/Animation.h"

namespace qm::test {
namespace {

class Level12Test : public PagedRoomTest {
protected:
    Level12Test() : PagedRoomTest("Level12") {}
};

// The fitted pipe sends the water down the drain even where the swung one shows too; running
// water blocks both; a pipe counts only where its screen is shown.
TEST_F(Level12Test, TheTapFollowsThePipeThatIsShown) {
    struct Row {
        const char* name;
        bool sink2, sink3, water, screenHidden;
        bool waterAfter, pool2After, gameOver;
    } rows[] = {
        {"no pipe", false, false, false, false, false, false, false},
        {"pipe over the drain", true, false, false, false, true, false, true},
        {"both pipes", true, true, false, false, true, false, true},
        {"pipe on the hose", false, true, false, false, false, true, false},
        {"water running, pipe on the hose", false, true, true, false, true, false, false},
        {"water running, pipe over the drain", true, false, true, false, true, false, false},
        {"pipe over the drain on a hidden screen", true, false, false, true, false, false, false},
        {"pipe on the hose on a hidden screen", false, true, false, true, false, false, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        Boot();
        Object("Sink")->SetActive(!r.sink2 && !r.sink3);
        Object("Sink2")->SetActive(r.sink2);
        Object("Sink3")->SetActive(r.sink3);
        Object("Water")->SetActive(r.water);
        Object("Sink2")->Parent()->SetActive(!r.screenHidden);
        Call("TapOnClick");
        EXPECT_EQ(Active("Water"), r.waterAfter);
        EXPECT_EQ(Active("Pool2"), r.pool2After);
        EXPECT_EQ(Active("Pool"), !r.pool2After);
        Frames(59);
        EXPECT_FALSE(Active("GameOver"));
        Frames(2);
        EXPECT_EQ(Active("GameOver"), r.gameOver);
        EXPECT_FALSE(Active("Win"));
        EXPECT_FALSE(Active("Dog"));
        // A second turn never starts a second ending nor fills the pool behind the water.
        Call("TapOnClick");
        EXPECT_EQ(Active("Pool2"), r.pool2After);
        engine.reset();
    }
}

TEST_F(Level12Test, TheDogComesOnlyOnAReportOfThePoolsScreen) {
    struct Row {
        int page;
        bool pool2, doorOpen;
        bool dog;
    } rows[] = {
        {2, true, true, true},  {1, true, true, false}, {0, true, true, false},
        {3, true, true, false}, {2, false, true, false}, {2, true, false, false},
        {-2, true, true, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE("page " + std::to_string(r.page) + (r.pool2 ? " pool full" : "") +
                     (r.doorOpen ? " door open" : ""));
        Boot();
        Object("Pool")->SetActive(!r.pool2);
        Object("Pool2")->SetActive(r.pool2);
        Object("DoorOpen")->SetActive(r.doorOpen);
        Report(r.page);
        EXPECT_EQ(Int("page"), r.page);
        EXPECT_EQ(Active("Dog"), r.dog);
        engine.reset();
    }

    // The door's own flag is not enough: it must be shown in the scene.
    Boot();
    Object("Pool2")->SetActive(true);
    Object("DoorOpen")->SetActive(true);
    Object("DoorOpen")->Parent()->SetActive(false);
    Report(2);
    EXPECT_FALSE(Active("Dog"));
    Object("DoorOpen")->Parent()->SetActive(true);
    Report(2);
    EXPECT_TRUE(Active("Dog"));
}

TEST_F(Level12Test, OnlyThePipeOnTheSinkFitsIt) {
    struct Row {
        const char* item;
        const char* target;
        bool fits;
    } rows[] = {
        {"ItemPipe", "Drop", true},
        {"ItemPipe", "Swivel", false},
        {"ItemMeat", "Drop", false},
        {"ItemPipe(Clone)", "Drop", false},  // the popup's enlarged copy
        {"itempipe", "Drop", false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.item) + " on " + r.target);
        Boot();
        Call("PipeOnClick");
        GameObject* item = engine->Find("ItemPipe");
        GameObject* target = engine->Find("Drop");
        ASSERT_TRUE(item && target);
        item->SetName(r.item);
        target->SetName(r.target);
        EXPECT_EQ(DropUsesUp(item, target), r.fits);
        EXPECT_EQ(Active("Sink"), !r.fits);
        EXPECT_EQ(Active("Sink2"), r.fits);
        EXPECT_FALSE(Active("Sink3"));
        engine.reset();
    }
}

TEST_F(Level12Test, OnlyTheActiveControllerListens) {
    Boot();
    EXPECT_EQ(PageSwiper::TriggerPageChanged.Count(), 1);
    EXPECT_EQ(DragDrop::TriggerItemDrop.Count(), 1);
    Object("Pool2")->SetActive(true);
    Object("DoorOpen")->SetActive(true);
    GameObject* dog = Object("Dog");
    GameObject* level = engine->Find("Level");
    level->SetActive(false);
    EXPECT_EQ(PageSwiper::TriggerPageChanged.Count(), 0);
    EXPECT_EQ(DragDrop::TriggerItemDrop.Count(), 0);
    Report(2);
    EXPECT_FALSE(dog->ActiveSelf());
    level->SetActive(true);
    Report(2);
    EXPECT_TRUE(dog->ActiveSelf());
    engine.reset();
    EXPECT_EQ(PageSwiper::TriggerPageChanged.Count(), 0);
    EXPECT_EQ(DragDrop::TriggerItemDrop.Count(), 0);
}

// The dog's calls once the pool is full: which one stands for what the room shows, that it waits
// half a second, that it never brings the dog itself, and that it barks.
TEST_F(Level12Test, TheDogCallsFromWhereThePlayerHasToGo) {
    struct Row {
        const char* name;
        bool pool2, doorOpen, dog;
        float stripX;
        const char* call;  // the one call shown, or none
    } rows[] = {
        {"empty pool", false, true, false, 0, nullptr},
        {"full pool, at the sink", true, false, false, 0, "ToPool"},
        {"full pool, kennel open, middle screen", true, true, false, -1080, "ToPool"},
        {"full pool, kennel shut, at the pool", true, false, false, -2160, "FromKennel"},
        {"full pool, kennel open, at the pool", true, true, false, -2160, "Nudge"},
        {"full pool, kennel open, strip still settling", true, true, false, -2150, nullptr},
        {"the dog is out", true, true, true, -2160, nullptr},
        {"the dog is out, far from it", true, false, true, 0, nullptr},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        Boot();
        Object("Pool")->SetActive(!r.pool2);
        Object("Pool2")->SetActive(r.pool2);
        Object("DoorOpen")->SetActive(r.doorOpen);
        Object("Dog")->SetActive(r.dog);
        Named("Strip")->SetAnchoredPosition({r.stripX, 0});
        SoundCue* bark = Named("Bark")->Get<SoundCue>();
        int before = bark->Plays();
        Frames(20);
        for (const char* call : {"ToPool", "FromKennel", "Nudge"}) EXPECT_FALSE(Named(call)->ActiveSelf()) << call;
        Frames(20);
        for (const char* call : {"ToPool", "FromKennel", "Nudge"})
            EXPECT_EQ(Named(call)->ActiveSelf(), r.call && std::string(r.call) == call) << call;
        // A call barks as it shows; a dog that is out has barked as it came.
        EXPECT_EQ(bark->Plays() - before, r.call || r.dog ? 1 : 0);
        EXPECT_EQ(Active("Dog"), r.dog);  // only the strip's report brings it
        engine.reset();
    }
}

TEST_F(Level12Test, ACallBarksUntilTheDogHasComeAndTheDogBarksOnce) {
    Boot();
    Object("Pool")->SetActive(false);
    Object("Pool2")->SetActive(true);
    Named("Strip")->SetAnchoredPosition({-2160, 0});
    SoundCue* bark = Named("Bark")->Get<SoundCue>();
    Animator* kennel = Named("Kennel")->Get<Animator>();
    Seconds(0.6);
    EXPECT_TRUE(Named("FromKennel")->ActiveSelf());
    EXPECT_EQ(bark->Plays(), 1);
    EXPECT_EQ(kennel->PlayCount("Shake"), 1);
    Seconds(4.1);
    EXPECT_EQ(bark->Plays(), 2);
    EXPECT_EQ(kennel->PlayCount("Shake"), 2);

    // Opened, the kennel stops shaking and the hand asks for a nudge; the report brings the dog,
    // which barks once, and every call goes.
    Object("DoorOpen")->SetActive(true);
    Seconds(0.6);
    EXPECT_TRUE(Named("Nudge")->ActiveSelf());
    EXPECT_EQ(bark->Plays(), 3);
    Report(2);
    Frames(2);
    EXPECT_TRUE(Active("Dog"));
    EXPECT_FALSE(Named("Nudge")->ActiveSelf());
    EXPECT_EQ(bark->Plays(), 4);
    Seconds(9);
    EXPECT_EQ(bark->Plays(), 4);
    EXPECT_EQ(kennel->PlayCount("Shake"), 2);
}

// Arriving at the pool with everything ready: the report comes before the call's half second,
// so the player hears the dog come out and sees no hand.
TEST_F(Level12Test, NoCallOverADogThatIsComing) {
    Boot();
    Object("Pool")->SetActive(false);
    Object("Pool2")->SetActive(true);
    Object("DoorOpen")->SetActive(true);
    Named("Strip")->SetAnchoredPosition({-2160, 0});
    Frames(2);
    Report(2);
    Seconds(1);
    EXPECT_TRUE(Active("Dog"));
    EXPECT_FALSE(Named("Nudge")->ActiveSelf());
    EXPECT_EQ(Named("Bark")->Get<SoundCue>()->Plays(), 1);
}

}  // namespace
}  // namespace qm::test
