// Level 13, the window: which animal a ring brings, on the real scene.

#include <map>
#include <string>

#include <gtest/gtest.h>

#include "RoomTest.h"

namespace qm::test {
namespace {

class Level13Test : public RoomTest {
protected:
    Level13Test() : RoomTest("Level13") {}
};

// The draw maps 1 to the dog, 2 to the cat and both 3 and 4 to the hamster; over many rings
// the hamster must come about twice as often as either of the others, and never two at once.
TEST_F(Level13Test, TheHamsterComesHalfTheTime) {
    Boot({.beforeBoot = [](Engine& e) { e.Rng().Seed(13); }});

    std::map<std::string, int> seen;
    const int rings = 600;
    for (int i = 0; i < rings; ++i) {
        Call("PlayAnimation");
        int shown = 0;
        for (const char* a : {"Dog", "Cat", "Hamster"})
            if (Active(a)) {
                ++seen[a];
                ++shown;
            }
        ASSERT_EQ(shown, 1) << "ring " << i;
        Frames(61);
        ASSERT_EQ(Flag("flag"), false) << "ring " << i;
    }
    EXPECT_EQ(seen["Dog"] + seen["Cat"] + seen["Hamster"], rings);
    EXPECT_NEAR(seen["Hamster"] / double(rings), 0.5, 0.06);
    EXPECT_NEAR(seen["Dog"] / double(rings), 0.25, 0.06);
    EXPECT_NEAR(seen["Cat"] / double(rings), 0.25, 0.06);
}

}  // namespace
}  // namespace qm::test
