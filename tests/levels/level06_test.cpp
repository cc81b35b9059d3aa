// Level 6, the playroom: the box's tap count and the one time the dog jumps out, on the real scene.

#include <string>

#include <gtest/gtest.h>

#include "RoomTest.h"
#include "interaction/DragDrop.h"
#include "platform/Animation.h"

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

// The level has no drop rule of its own: only the hoop's drop target reacts to a ball.
TEST_F(Level6Test, ListensToNoDrops) {
    EXPECT_EQ(DragDrop::TriggerItemDrop.Count(), 0);
}

}  // namespace
}  // namespace qm::test
