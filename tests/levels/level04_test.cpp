// Level 4, the photos: only photo 1's taps count towards its fall, and after the fall it
// ignores taps; Photo1Drop sways it without counting. Each tap on it leaves a mark that stays,
// and the snoring points the eye at its nail.

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "RoomTest.h"
#include "engine/Animation.h"
#include "engine/Ui.h"

namespace qm::test {
namespace {

class Level4Test : public RoomTest {
protected:
    Level4Test() : RoomTest("Level4") {}
    void SetUp() override {
        RoomTest::SetUp();
        Boot();
    }
    int Plays(const std::string& field, const std::string& state) const {
        return Object(field)->Get<Animator>()->PlayCount(state);
    }
};

TEST_F(Level4Test, TheFifthTapOnPhoto1DropsItAndLaterTapsAreIgnored) {
    // Taps on the other photos and Photo1Drop's sway in between change nothing of photo 1's count.
    Call("Photo2Click");
    Call("Photo3Click");
    Call("Photo3Click");
    GameObject* snore = engine->Find("Snore");
    ASSERT_TRUE(snore);
    ASSERT_EQ(First("Photo1Drop"), snore->GetByTypeName("Photo1Drop"));
    Harness::Call("Photo1Drop", "Photo1OnClick");
    EXPECT_EQ(Int("count1"), 0);
    EXPECT_EQ(Plays("Photo1", "Photo1"), 1);

    for (int tap = 1; tap <= 4; ++tap) Call("Photo1Click");
    EXPECT_EQ(Int("count1"), 4);
    EXPECT_FALSE(Flag("drop"));
    EXPECT_EQ(Plays("Dog", "Dog"), 0);

    Call("Photo1Click");
    EXPECT_EQ(Int("count1"), 5);
    EXPECT_TRUE(Flag("drop"));
    EXPECT_EQ(Plays("Photo1", "Photo1Drop"), 1);
    EXPECT_EQ(Plays("Dog", "Dog"), 1);

    Call("Photo1Click");
    Call("Photo2Click");
    EXPECT_EQ(Int("count1"), 5);
    EXPECT_EQ(Plays("Photo1", "Photo1"), 5);  // four taps and Photo1Drop's sway
    EXPECT_EQ(Plays("Photo1", "Photo1Drop"), 1);
    EXPECT_EQ(Int("count2"), 2);
    EXPECT_EQ(Int("count3"), 2);
    EXPECT_EQ(Plays("Photo2", "Photo2"), 2);
    EXPECT_EQ(Plays("Dog", "Dog"), 1);
}

GameObject* Under(GameObject* root, const char* path) {
    GameObject* o = root->FindPath(path);
    EXPECT_TRUE(o) << path;
    return o;
}

// A player who taps the portrait four times must see it get somewhere each time, and the fall
// must start from where the fourth tap left the frame, not jump back.
TEST_F(Level4Test, EachTapOnPhoto1LeavesItMoreCrookedAndTheNailLooserUntilItFalls) {
    GameObject* photo = Object("Photo1");
    GameObject* room = photo->Parent();
    GameObject* pin = Under(room, "Nail/Pin");
    GameObject* cracks = Under(room, "NailCracks");
    ASSERT_TRUE(pin && cracks);
    auto shownCracks = [&] {
        int n = 0;
        for (auto& c : cracks->Children()) n += c->ActiveSelf();
        return n;
    };
    EXPECT_EQ(shownCracks(), 0);

    float tilt = photo->rect.localRotation, bend = pin->rect.localRotation, pull = pin->LocalScale().x;
    for (int tap = 1; tap <= 4; ++tap) {
        Tap(*photo);  // a finger, at the frame as it hangs now
        Frames(60);
        EXPECT_EQ(Int("count1"), tap);
        EXPECT_LT(photo->rect.localRotation, tilt - 3) << "tap " << tap;
        EXPECT_LT(pin->rect.localRotation, bend) << "tap " << tap;
        EXPECT_GT(pin->LocalScale().x, pull) << "tap " << tap;
        EXPECT_EQ(shownCracks(), tap);
        tilt = photo->rect.localRotation, bend = pin->rect.localRotation, pull = pin->LocalScale().x;
    }

    const AnimationState& drop = photo->Get<Animator>()->states.at("Photo1Drop");
    float dropStart = 0;
    for (auto& t : drop.tracks)
        if (t.path.empty() && t.property == "rotation") dropStart = t.keys.front()[1];
    EXPECT_FLOAT_EQ(dropStart, tilt);
    for (auto& t : drop.tracks)
        if (t.path.empty() && t.property == "pos") {
            EXPECT_FLOAT_EQ(t.keys.front()[1], photo->AnchoredPosition().x);
            EXPECT_FLOAT_EQ(t.keys.front()[2], photo->AnchoredPosition().y);
        }
    // Hanging by the nail's tip, the frame trembles on its own once the fourth tap's sway is over.
    GameObject* frame = Under(photo, "Frame");
    float lo = 0, hi = 0;
    for (int f = 0; f < 20; ++f) {
        Frames(1);
        lo = std::min(lo, frame->rect.localRotation), hi = std::max(hi, frame->rect.localRotation);
    }
    EXPECT_GT(hi - lo, 2) << "the frame hangs still after the fourth tap";

    Tap(*photo);
    Frames(2);
    EXPECT_TRUE(Flag("drop"));
    Animator* nail = Under(room, "Nail")->Get<Animator>();
    EXPECT_EQ(nail->PlayCount("PopOut"), 1);
    EXPECT_EQ(nail->PlayCount("Loosen"), 4);
    Frames(60);

    // Fallen behind the sofa, the photo's own button changes nothing any more.
    photo->Get<Button>()->Invoke();
    Frames(30);
    EXPECT_EQ(nail->PlayCount("Loosen"), 4);
    EXPECT_EQ(nail->PlayCount("PopOut"), 1);
    EXPECT_EQ(shownCracks(), 4);
}

// The snoring and the sofa answer by sending a z to photo 1's nail, which sparkles and twitches
// there; they must not sway the photo themselves (that told players the sway meant nothing).
TEST_F(Level4Test, TheSnoringAndTheSofaPointAtTheNailWithoutSwayingThePhoto) {
    GameObject* room = Object("Photo1")->Parent();
    GameObject* nail = Under(room, "Nail");
    GameObject* pointer = Under(room, "Dog/Pointer");
    ASSERT_TRUE(nail && pointer);
    Vec3 n = nail->WorldPosition();
    Vec3 spark = Under(pointer, "Spark")->WorldPosition();
    EXPECT_LT((Vec2{spark.x, spark.y} - Vec2{n.x, n.y}).Length(), 20);

    // The z reaches the nail while a player still looks at what they tapped (a screenshot 0.3 s
    // after the tap shows both ends), and the spark is already there then.
    const AnimationState& drift = pointer->Get<Animator>()->states.at("Drift");
    const std::vector<std::vector<float>>* zPos = nullptr;
    for (auto& t : drift.tracks)
        if (t.path == "Z" && t.property == "pos") zPos = &t.keys;
    ASSERT_TRUE(zPos);
    bool arrived = false;
    for (auto& k : *zPos) {
        Vec2 at = pointer->LocalToCanvas().Apply({k[1], k[2]});
        if (k[0] <= 0.3f && (at - Vec2{n.x, n.y}).Length() < 80) arrived = true;
    }
    EXPECT_TRUE(arrived) << "the z is not at the nail 0.3 s after the tap";
    Vec2 end = pointer->LocalToCanvas().Apply({zPos->back()[1], zPos->back()[2]});
    EXPECT_LT((end - Vec2{n.x, n.y}).Length(), 80);

    for (const char* tapped : {"Dog/Snore", "Sofa"}) {
        GameObject* o = Under(room, tapped);
        ASSERT_TRUE(o);
        o->Get<Button>()->Invoke();
        Frames(2);
    }
    EXPECT_EQ(pointer->Get<Animator>()->PlayCount("Drift"), 2);
    EXPECT_EQ(nail->Get<Animator>()->PlayCount("Twitch"), 2);
    EXPECT_EQ(Plays("Photo1", "Photo1"), 0);
    EXPECT_EQ(Int("count1"), 0);
}

// Players dragged the sofa every way to get behind it: it must answer each drag (strain after the
// finger, creak, the z to the nail) and stand where it was after, with the dog still hidden.
TEST_F(Level4Test, ADragOnTheSofaStrainsItAndItSettlesBackWithTheDogStillHidden) {
    GameObject* room = Object("Photo1")->Parent();
    GameObject* sofa = Under(room, "Sofa");
    GameObject* pointer = Under(room, "Dog/Pointer");
    Animator* nail = Under(room, "Nail")->Get<Animator>();
    ASSERT_TRUE(sofa && pointer && nail);
    const Vec2 rest = sofa->AnchoredPosition();
    const Vec2 dogAt = Object("Dog")->AnchoredPosition();

    struct Push { const char* way; Vec2 by; };
    const Push pushes[] = {{"left", {-400, 0}}, {"right", {400, 0}}, {"down", {0, -300}}, {"far left and up", {-900, 300}}};
    for (const Push& push : pushes) {
        SCOPED_TRACE(push.way);
        const int drifts = pointer->Get<Animator>()->PlayCount("Drift"), twitches = nail->PlayCount("Twitch");
        Vec2 from = At(*sofa);
        Press(from);
        MoveTo(from, from + push.by);
        // Answered while the finger is still down, not only by the tap a release over it makes.
        EXPECT_EQ(pointer->Get<Animator>()->PlayCount("Drift"), drifts + 1);
        EXPECT_EQ(nail->PlayCount("Twitch"), twitches + 1);
        Vec2 mid = sofa->AnchoredPosition();
        EXPECT_GT((mid - rest).Length(), 2) << "the sofa does not answer the drag";
        EXPECT_LE(std::abs(mid.x - rest.x), 18);
        EXPECT_LE(std::abs(mid.y - rest.y), 8);
        Release(from + push.by);
        Frames(40);
        EXPECT_FLOAT_EQ(sofa->AnchoredPosition().x, rest.x);
        EXPECT_FLOAT_EQ(sofa->AnchoredPosition().y, rest.y);
        EXPECT_FLOAT_EQ(sofa->rect.localRotation, 0);
    }
    EXPECT_EQ(Plays("Dog", "Dog"), 0);
    EXPECT_EQ(Object("Dog")->AnchoredPosition().x, dogAt.x);
    EXPECT_EQ(Object("Dog")->AnchoredPosition().y, dogAt.y);
    EXPECT_EQ(Int("count1"), 0);
    EXPECT_FALSE(Shown("Win"));
    // Still behind: a tap where the dog sleeps lands on the sofa.
    Tap(*Object("Dog"));
    EXPECT_FALSE(Shown("Win"));

    // Once the photo is down the nail is gone, so nothing twitches any more.
    for (int tap = 0; tap < 5; ++tap) Call("Photo1Click"), Harness::Call("Level4PhotoNail", "Tap");
    int twitches = nail->PlayCount("Twitch");
    Harness::Call("Level4PhotoNail", "Nudge");
    EXPECT_EQ(nail->PlayCount("Twitch"), twitches);
}

}  // namespace
}  // namespace qm::test
