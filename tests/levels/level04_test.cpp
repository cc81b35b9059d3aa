// Level 4, the photos: only photo 1's taps count towards its fall, and after the fall it
// ignores taps; the snoring's button shakes it without counting.

#include <string>

#include <gtest/gtest.h>

#include "RoomTest.h"
#include "platform/Animation.h"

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
    // Taps on the other photos and the snoring in between change nothing of photo 1's count.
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
    EXPECT_EQ(Plays("Photo1", "Photo1"), 5);  // four taps and the snoring
    EXPECT_EQ(Plays("Photo1", "Photo1Drop"), 1);
    EXPECT_EQ(Int("count2"), 2);
    EXPECT_EQ(Int("count3"), 2);
    EXPECT_EQ(Plays("Photo2", "Photo2"), 2);
    EXPECT_EQ(Plays("Dog", "Dog"), 1);
}

}  // namespace
}  // namespace qm::test
