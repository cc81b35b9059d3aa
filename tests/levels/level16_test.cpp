// Level 16, the colour lock: of all the pillows' combinations only the painting's opens the
// door, each pillow's mark follows its tint, and the glows and the lock's shine tell the
// player how close they are.

#include <string>

#include <gtest/gtest.h>

#include "RoomTest.h"
#include "engine/Ui.h"

namespace qm::test {
namespace {

class Level16Test : public RoomTest {
protected:
    Level16Test() : RoomTest("Level16") {}
    void SetUp() override {
        RoomTest::SetUp();
        Boot();
    }

    // Taps pillow n until it shows colour index c.
    void Set(int n, int c) {
        while (Int("color" + std::to_string(n)) != c) Call("Button" + std::to_string(n) + "OnClick");
    }
    // The names of the marks pillow n shows after a frame (its glow is not a mark).
    std::string Marks(int n) {
        Frames();
        std::string shown;
        for (auto& child : Object("Image" + std::to_string(n))->Children())
            if (child->ActiveSelf() && child->Name() != "Glow") shown += child->Name();
        return shown;
    }
    bool Glows(int n) { return Object("Image" + std::to_string(n))->FindChild("Glow")->ActiveSelf(); }
    bool Shines() { return Object("DoorClose")->FindChild("Shine")->ActiveSelf(); }
};

TEST_F(Level16Test, OnlyGreenRedYellowOpensTheDoor) {
    int opened = 0;
    for (int a = 1; a <= 4; ++a)
        for (int b = 1; b <= 4; ++b)
            for (int c = 1; c <= 4; ++c) {
                Set(1, a), Set(2, b), Set(3, c);
                Call("DoorCloseOnClick");
                bool open = Active("DoorOpen");
                EXPECT_EQ(open, !Active("DoorClose"));
                EXPECT_EQ(open, a == 4 && b == 1 && c == 2) << a << b << c;
                if (open) {
                    ++opened;
                    Call("DoorOpenOnClick");
                }
            }
    EXPECT_EQ(opened, 1);
}

TEST_F(Level16Test, TheMarkFollowsTheTintWhateverSetIt) {
    const struct {
        int index;
        const char* mark;
    } rows[] = {{3, "Square"}, {4, "Star"}, {1, "Circle"}, {2, "Triangle"}};
    for (auto& r : rows) {
        Set(2, r.index);
        EXPECT_EQ(Marks(2), r.mark) << r.index;
    }
    EXPECT_EQ(Marks(1), "Square");
    // A tint outside the cycle has no mark.
    Object("Image2")->Get<Image>()->color = {255, 255, 255, 255};
    EXPECT_EQ(Marks(2), "");
}

// Every combination, reached in the order a player's taps would: a glow is lit exactly while its
// pillow shows its painted twin's colour, and the lock shines exactly when the door would open.
TEST_F(Level16Test, GlowsAndShineAgreeWithTheLock) {
    const int wanted[3] = {4, 1, 2};
    for (int a = 1; a <= 4; ++a)
        for (int b = 1; b <= 4; ++b)
            for (int c = 1; c <= 4; ++c) {
                Set(1, a), Set(2, b), Set(3, c);
                Frames(2);  // the lock reads the glows a frame after they change
                const int shown[3] = {a, b, c};
                for (int n = 0; n < 3; ++n) EXPECT_EQ(Glows(n + 1), shown[n] == wanted[n]) << a << b << c << " pillow " << n + 1;
                EXPECT_EQ(Shines(), a == 4 && b == 1 && c == 2) << a << b << c;
            }
}

// Opening the door and closing it again leaves the shine as the pillows say; a pillow moved on
// with the door open puts it out for when the door is shut.
TEST_F(Level16Test, TheShineFollowsThePillowsThroughTheDoor) {
    Set(1, 4), Set(2, 1), Set(3, 2);
    Frames(2);
    ASSERT_TRUE(Shines());
    Call("DoorCloseOnClick");
    Call("Button3OnClick");
    Frames(2);
    Call("DoorOpenOnClick");
    Frames(2);
    EXPECT_FALSE(Shines());
    EXPECT_FALSE(Glows(3));
    EXPECT_TRUE(Glows(1) && Glows(2));
}

}  // namespace
}  // namespace qm::test
