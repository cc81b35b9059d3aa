// Level 6, the playroom: the box's tap count and the one time the dog jumps out, on the real scene.

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "RoomTest.h"
#include "interaction/DragDrop.h"
#include "flow/SoundCue.h"
#include "engine/Animation.h"

namespace qm::test {
namespace {

class Level6Test : public RoomTest {
protected:
    Level6Test() : RoomTest("Level6") {}
    void SetUp() override {
        RoomTest::SetUp();
        Boot();
    }
    Animator& Player(const std::string& field) const { return *Object(field)->Get<Animator>(); }
};

// Every tap restarts the box from its beginning; the dog is told to play at the tenth tap only.
TEST_F(Level6Test, TheDogPlaysOnceAtTheTenthTap) {
    EXPECT_EQ(Int("count"), 0);
    for (int tap = 1; tap <= 12; ++tap) {
        SCOPED_TRACE(tap);
        Frames(5);  // mid-swing
        Call("BoxOnClick");
        EXPECT_EQ(Int("count"), tap);
        EXPECT_EQ(Player("Box").PlayCount("Box"), tap);
        EXPECT_EQ(Player("Box").NormalizedTime(), 0);
        EXPECT_EQ(Player("Dog").PlayCount("Dog"), tap >= 10 ? 1 : 0);
    }
    EXPECT_FALSE(Object("Win")->ActiveSelf());
}

// The box's own wear counts the same taps as the rules: each tap shows its stage, sounds its
// cues, and the nose and paws near the end are only a glimpse, never the dog's button.
TEST_F(Level6Test, TheBoxWearsOutInStepWithTheTaps) {
    struct Stage {
        const char* look;  // the wear state after this tap
        int rustle, creak, whine, bark;  // the cues' plays so far
        bool nose, paws;
    };
    const Stage stages[] = {
        {"Tap1", 1, 0, 0, 0, false, false}, {"Tap2", 2, 0, 0, 0, false, false},
        {"Tap3", 3, 0, 0, 0, false, false}, {"Tap4", 3, 1, 0, 0, false, false},
        {"Tap5", 3, 2, 0, 0, false, false}, {"Tap6", 4, 2, 0, 0, false, false},
        {"Tap7", 5, 2, 0, 0, false, false}, {"Tap8", 5, 2, 1, 0, true, false},
        {"Tap9", 5, 2, 2, 0, true, true},   {"Tap10", 5, 2, 2, 1, false, false},
        {"Tap10", 5, 2, 2, 1, false, false}, {"Tap10", 5, 2, 2, 1, false, false},
    };
    auto plays = [&](const char* cue) { return Named(cue)->Get<SoundCue>()->Plays(); };
    GameObject* body = Named("Body");
    int tap = 0;
    for (const Stage& s : stages) {
        SCOPED_TRACE(++tap);
        // Where the glimpses sit: before the dog is out, a tap there is only another box tap.
        Tap(tap == 9 ? *Named("Paws") : tap == 8 ? *Named("Nose") : *Named("BoxFront"));
        EXPECT_EQ(Int("count"), tap);
        EXPECT_EQ(body->Get<Animator>()->LastRequested(), s.look);
        EXPECT_EQ(plays("Thud"), tap);
        EXPECT_EQ(plays("Rustle"), s.rustle);
        EXPECT_EQ(plays("Creak"), s.creak);
        EXPECT_EQ(plays("Whine"), s.whine);
        EXPECT_EQ(plays("Bark"), s.bark);
        Seconds(0.6);
        EXPECT_EQ(Named("Nose")->ActiveSelf(), s.nose);
        EXPECT_EQ(Named("Paws")->ActiveSelf(), s.paws);
        EXPECT_EQ(Outcome(), "");
    }
    Tap(*Object("Dog"));
    EXPECT_EQ(Outcome(), "win");
}

// Players gave up when a tap only rocked the box and left it as it was: after every one of the
// first ten taps the settled box must look different from before (something shown or hidden,
// turned or moved), and what a tap changed stays through the taps after it.
TEST_F(Level6Test, EveryTapLeavesTheBoxLookingDifferent) {
    GameObject* box = Object("Box");
    struct Look {
        bool shown;
        float turn, x, y;
        bool operator==(const Look&) const = default;
    };
    std::function<void(GameObject*, std::vector<Look>&)> collect = [&](GameObject* o, std::vector<Look>& out) {
        out.push_back({o->ActiveSelf(), o->rect.localRotation, o->AnchoredPosition().x, o->AnchoredPosition().y});
        for (auto& c : o->Children()) collect(c.get(), out);
    };
    auto look = [&] {
        std::vector<Look> out;
        collect(box, out);
        return out;
    };
    std::vector<Look> before = look();
    std::vector<std::vector<Look>> seen{before};
    for (int tap = 1; tap <= 10; ++tap) {
        SCOPED_TRACE(tap);
        Tap(*Named("BoxFront"));
        Seconds(0.3);  // as a player's screenshot right after the tap shows it
        Seconds(0.6);
        std::vector<Look> now = look();
        for (auto& earlier : seen) EXPECT_NE(now, earlier) << "the box looks as it did before";
        seen.push_back(now);
    }
    // The two tears, once opened, stay open.
    EXPECT_TRUE(Named("Tear1")->ActiveSelf());
    EXPECT_TRUE(Named("Tear2")->ActiveSelf());
}

// Each ball in the hoop gets its cheer, the second as much as the first; the ball stays in the net.
// The box twitches at every cheer, so the eye goes back to it.
TEST_F(Level6Test, TheHoopCheersEveryBall) {
    GameObject* swish = Named("Swish");
    for (int ball = 1; ball <= 2; ++ball) {
        SCOPED_TRACE(ball);
        Tap(*Named("BallBasket"));
        Tap(*Named("GotAnItem(Clone)"));
        Drag(*Named("ItemBall"), *Named("Hoop"));
        EXPECT_TRUE(swish->ActiveSelf());
        EXPECT_TRUE(Named("BallInNet")->ActiveSelf());
        EXPECT_EQ(swish->Get<SoundCue>()->Plays(), ball);
        EXPECT_EQ(Named("Sparkle")->Get<SoundCue>()->Plays(), ball);
        EXPECT_EQ(Player("Box").PlayCount("Twitch"), ball);
        Seconds(1.2);
        EXPECT_FALSE(swish->ActiveSelf());
        EXPECT_TRUE(Named("BallInNet")->ActiveSelf());
    }
    EXPECT_EQ(Outcome(), "");
    EXPECT_EQ(Int("count"), 0);
    EXPECT_EQ(Player("Box").PlayCount("Box"), 0);
}

// The level has no drop rule of its own: only the hoop's drop target reacts to a ball.
TEST_F(Level6Test, ListensToNoDrops) {
    EXPECT_EQ(DragDrop::TriggerItemDrop.Count(), 0);
}

}  // namespace
}  // namespace qm::test
