// Level 16, the colour lock: of all the pillows' combinations only the painting's opens the
// door, and each pillow's mark follows its tint.

#include <string>

#include <gtest/gtest.h>

#include "RoomTest.h"
#include "platform/Ui.h"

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
    // The names of the marks pillow n shows after a frame.
    std::string Marks(int n) {
        Frames();
        std::string shown;
        for (auto& child : Object("Image" + std::to_string(n))->Children())
            if (child->ActiveSelf()) shown += child->Name();
        return shown;
    }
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

}  // namespace
}  // namespace qm::test
