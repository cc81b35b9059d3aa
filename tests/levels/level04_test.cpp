// Level 4, the photos: only photo 1's taps count towards its fall, and after the fall it
// ignores taps; Photo1Drop sways it without counting. Each tap on it leaves a mark that stays,
// and the snoring points the eye at its nail.

#include <string>

#include <gtest/gtest.h>

#include "RoomTest.h"
#include "platform/Animation.h"
#include "platform/Ui.h"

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

// The snoring and the sofa answer by sending a z to photo 1's nail, which sparkles there; they
// must not sway the photo themselves (that told players the sway meant nothing).
TEST_F(Level4Test, TheSnoringAndTheSofaPointAtTheNailWithoutSwayingThePhoto) {
    GameObject* room = Object("Photo1")->Parent();
    GameObject* nail = Under(room, "Nail");
    GameObject* pointer = Under(room, "Dog/Pointer");
    ASSERT_TRUE(nail && pointer);
    Vec3 n = nail->WorldPosition();
    Vec3 spark = Under(pointer, "Spark")->WorldPosition();
    EXPECT_LT((Vec2{spark.x, spark.y} - Vec2{n.x, n.y}).Length(), 20);

    // Where the z's flight ends, in canvas units: beside the nail.
    const auto& keys = [&]() -> const std::vector<std::vector<float>>& {
        for (auto& t : pointer->Get<Animator>()->states.at("Drift").tracks)
            if (t.path == "Z" && t.property == "pos") return t.keys;
        static const std::vector<std::vector<float>> none;
        return none;
    }();
    ASSERT_FALSE(keys.empty());
    Vec2 end = pointer->LocalToCanvas().Apply({keys.back()[1], keys.back()[2]});
    EXPECT_LT((end - Vec2{n.x, n.y}).Length(), 80);

    for (const char* tapped : {"Dog/Snore", "Sofa"}) {
        GameObject* o = Under(room, tapped);
        ASSERT_TRUE(o);
        o->Get<Button>()->Invoke();
        Frames(2);
    }
    EXPECT_EQ(pointer->Get<Animator>()->PlayCount("Drift"), 2);
    EXPECT_EQ(Plays("Photo1", "Photo1"), 0);
    EXPECT_EQ(Int("count1"), 0);
}

}  // namespace
}  // namespace qm::test
