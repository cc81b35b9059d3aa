// Level 19, the yard: the press component decides by its element's own name alone.

#include <string>

#include <gtest/gtest.h>

#include "support/GameTypes.h"

namespace qm::test {
namespace {

class Level19Test : public HarnessTest {
protected:
    Level19Test() : HarnessTest({"Prefabs", "art"}) {}
    void SetUp() override { RegisterGame(registry); }
};

// One element under the real shell, pressed by finger; the controller has no animals of its
// own here, so nothing else shows a panel.
TEST_F(Level19Test, OnlyTheNamesDogAndDog2Win) {
    struct Row {
        const char* name;
        bool wins;
    } rows[] = {
        {"Dog", true}, {"Dog2", true}, {"Cat", false}, {"Hamster2", false},
        {"dog", false}, {"DOG2", false}, {"Dog3", false}, {"Dog ", false}, {"Dog2(Clone)", false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string("'") + r.name + "'");
        WriteScene("Probe", std::string(R"({"objects": [
            {"name": "MainCanvas", "rect": {"stretch": true}, "components": [{"type": "Canvas"}], "children": [
                {"name": ")") + r.name + R"(", "rect": {"pos": [0, 200], "size": [400, 300]},
                 "components": [{"type": "Image"}, {"type": "Level19PointerDown"}]}]},
            {"name": "Level", "components": [{"type": "Level19"}]}]})");
        Boot("Probe", {.width = 1080, .height = 1920});

        GameObject* win = ObjectField("Level19", "Win");
        GameObject* gameOver = ObjectField("Level19", "GameOver");
        ASSERT_TRUE(win && gameOver);
        Press(At(*Named(r.name)));
        EXPECT_EQ(win->ActiveSelf(), r.wins);
        EXPECT_EQ(gameOver->ActiveSelf(), !r.wins);
    }
}

}  // namespace
}  // namespace qm::test
