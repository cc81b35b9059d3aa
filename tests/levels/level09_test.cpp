// Level 9, the bathroom: the mud counts drag moves, not distance or drags, thins as it goes
// and is gone on the 101st; played by finger on the real scene.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "RoomTest.h"
#include "engine/Animation.h"
#include "engine/Ui.h"

namespace qm::test {
namespace {

class Level9Test : public RoomTest {
protected:
    Level9Test() : RoomTest("Level9") {}
    void Boot(int width = 1080, int height = 1920) {
        RoomTest::Boot(width, height);
        mud = engine->Find("Mud");
        ASSERT_EQ(First("Level9Dog"), mud->GetByTypeName("Level9Dog"));
    }

    // The mud's count of drag moves.
    int Moves() const { return static_cast<int>(std::get<long long>(Harness::Field("Level9Dog", "i"))); }
    float Alpha() const { return mud->Get<Image>()->Alpha(); }

    // One drag on the mud with exactly `moves` drag moves of `step` pixels, back and forth.
    void Rub(int moves, float step = 12) {
        Vec2 at = At(*mud);
        Press(at);
        for (int i = 0; i < moves; ++i) MoveTo(at, {at.x + (i % 2 == 0 ? step : 0), at.y}, 1);
        Release(at);
    }

    GameObject* mud = nullptr;
};

// However the hundred moves are split and however far each goes, the next one washes it off.
TEST_F(Level9Test, TheHundredAndFirstMoveWashesTheMudOff) {
    const std::vector<std::vector<int>> splits = {{100}, {1, 99}, {37, 26, 37}, {50, 50}};
    for (float step : {6.f, 60.f}) {
        for (auto& drags : splits) {
            SCOPED_TRACE(std::to_string(drags.size()) + " drags of " + std::to_string(step) + " px");
            Boot();
            EXPECT_EQ(Moves(), 100);
            for (int moves : drags) Rub(moves, step);
            EXPECT_EQ(Moves(), 200);
            EXPECT_TRUE(mud->ActiveSelf());
            Rub(1, step);
            EXPECT_EQ(Moves(), 201);
            EXPECT_FALSE(mud->ActiveSelf());
        }
    }
}

TEST_F(Level9Test, TheMudThinsEveryTenMovesButNeverVanishesEarly) {
    Boot();
    float last = Alpha();
    EXPECT_EQ(last, 1);
    for (int step = 1; step <= 10; ++step) {
        Rub(9);
        EXPECT_EQ(Alpha(), last) << "after " << Moves();
        Rub(1);
        EXPECT_LT(Alpha(), last) << "after " << Moves();
        EXPECT_GT(Alpha(), 0.2f);
        last = Alpha();
    }
}

// A tap squishes the mud and counts nothing; moves after the mud is gone count nothing either.
TEST_F(Level9Test, OnlyMovesOnTheMudCount) {
    Boot();
    Tap(*mud);
    EXPECT_EQ(Moves(), 100);
    EXPECT_EQ(mud->Get<Animator>()->PlayCount("Squish"), 1);
    Rub(10);
    EXPECT_EQ(mud->Get<Animator>()->PlayCount("Squish"), 1);  // a rub is no tap
    Rub(150);
    EXPECT_EQ(Moves(), 201);
    EXPECT_FALSE(mud->ActiveSelf());
}

TEST_F(Level9Test, PlayedByFingerTheDogAnswersOnlyOnceItIsClean) {
    Boot(540, 960);
    Vec2 dog = At(*engine->Find("Dog"));
    Tap(dog);
    Rub(100);
    Tap(dog);
    EXPECT_EQ(Outcome(), "");
    Rub(1);
    Tap(dog);
    EXPECT_EQ(Outcome(), "win");

    Boot(540, 960);
    Tap(*engine->Find("DogSpotted"));
    EXPECT_EQ(Outcome(), "game over");
    Boot(540, 960);
    Tap(*engine->Find("Tub"));
    EXPECT_EQ(Outcome(), "");
    EXPECT_EQ(engine->Find("Tub")->Get<Animator>()->PlayCount("Bubbles"), 1);
}

}  // namespace
}  // namespace qm::test
