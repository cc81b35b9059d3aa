// Level 9, the bathroom: the mud counts drag moves, not distance or drags, thins as it goes
// and is gone on the 101st; played by finger on the real scene.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/Registries.h"
#include "platform/Animation.h"
#include "platform/Engine.h"
#include "platform/Registry.h"
#include "platform/Ui.h"
#include "support/TempFolder.h"

namespace qm {
namespace {

class Level9Test : public ::testing::Test {
protected:
    void SetUp() override { RegisterAll(registry); }
    void TearDown() override { engine.reset(); }
    void Boot(int width = 1080, int height = 1920) {
        engine = std::make_unique<Engine>(folder.Config("Level9", QM_SOURCE_DIR "/assets"), registry);
        engine->Logger().sink = [](LogLevel, const std::string&) {};
        engine->SetViewport(width, height);
        engine->Boot();
        Frames();
        mud = engine->Find("Mud");
        rubbed = mud->GetByTypeName("Level9Dog");
    }
    void Frames(int n = 1) {
        for (int i = 0; i < n; ++i) engine->Frame(1 / 60.);
    }

    int Count() const { return static_cast<int>(std::get<long long>(registry.Find("Level9Dog")->Field("i")->get(rubbed))); }
    float Alpha() const { return mud->Get<Image>()->Alpha(); }
    GameObject* Panel(const char* field) const {
        Component* level = engine->Find("Level")->GetByTypeName("Level9");
        return std::get<GameObject*>(registry.Find("Level9")->Field(field)->get(level));
    }

    Vec2 At(const GameObject& o) const {
        Rect r = engine->ViewportRect(o);
        return {r.x + r.w / 2, r.y + r.h / 2};
    }
    void Tap(Vec2 p) {
        engine->Pointer(PointerAction::Down, p.x, p.y);
        Frames();
        engine->Pointer(PointerAction::Up, p.x, p.y);
        Frames();
    }
    // One drag on the mud with exactly `moves` drag moves of `step` pixels, back and forth.
    void Rub(int moves, float step = 12) {
        Vec2 at = At(*mud);
        engine->Pointer(PointerAction::Down, at.x, at.y);
        Frames();
        for (int i = 0; i < moves; ++i) {
            engine->Pointer(PointerAction::Move, at.x + (i % 2 == 0 ? step : 0), at.y);
            Frames();
        }
        engine->Pointer(PointerAction::Up, at.x, at.y);
        Frames();
    }

    test::TempFolder folder;
    Registry registry;
    std::unique_ptr<Engine> engine;
    GameObject* mud = nullptr;
    Component* rubbed = nullptr;
};

// However the hundred moves are split and however far each goes, the next one washes it off.
TEST_F(Level9Test, TheHundredAndFirstMoveWashesTheMudOff) {
    const std::vector<std::vector<int>> splits = {{100}, {1, 99}, {37, 26, 37}, {50, 50}};
    for (float step : {6.f, 60.f}) {
        for (auto& drags : splits) {
            SCOPED_TRACE(std::to_string(drags.size()) + " drags of " + std::to_string(step) + " px");
            Boot();
            EXPECT_EQ(Count(), 100);
            for (int moves : drags) Rub(moves, step);
            EXPECT_EQ(Count(), 200);
            EXPECT_TRUE(mud->ActiveSelf());
            Rub(1, step);
            EXPECT_EQ(Count(), 201);
            EXPECT_FALSE(mud->ActiveSelf());
            engine.reset();
        }
    }
}

TEST_F(Level9Test, TheMudThinsEveryTenMovesButNeverVanishesEarly) {
    Boot();
    float last = Alpha();
    EXPECT_EQ(last, 1);
    for (int step = 1; step <= 10; ++step) {
        Rub(9);
        EXPECT_EQ(Alpha(), last) << "after " << Count();
        Rub(1);
        EXPECT_LT(Alpha(), last) << "after " << Count();
        EXPECT_GT(Alpha(), 0.2f);
        last = Alpha();
    }
}

// A tap squishes the mud and counts nothing; moves after the mud is gone count nothing either.
TEST_F(Level9Test, OnlyMovesOnTheMudCount) {
    Boot();
    Tap(At(*mud));
    EXPECT_EQ(Count(), 100);
    EXPECT_EQ(mud->Get<Animator>()->PlayCount("Squish"), 1);
    Rub(10);
    EXPECT_EQ(mud->Get<Animator>()->PlayCount("Squish"), 1);  // a rub is no tap
    Rub(150);
    EXPECT_EQ(Count(), 201);
    EXPECT_FALSE(mud->ActiveSelf());
}

TEST_F(Level9Test, PlayedByFingerTheDogAnswersOnlyOnceItIsClean) {
    Boot(540, 960);
    Vec2 dog = At(*engine->Find("Dog"));
    Tap(dog);
    Rub(100);
    Tap(dog);
    EXPECT_FALSE(Panel("Win")->ActiveInScene());
    Rub(1);
    Tap(dog);
    EXPECT_TRUE(Panel("Win")->ActiveInScene());
    EXPECT_FALSE(Panel("GameOver")->ActiveInScene());

    Boot(540, 960);
    Tap(At(*engine->Find("DogSpotted")));
    EXPECT_TRUE(Panel("GameOver")->ActiveInScene());
    Boot(540, 960);
    Tap(At(*engine->Find("Tub")));
    EXPECT_FALSE(Panel("GameOver")->ActiveInScene());
    EXPECT_EQ(engine->Find("Tub")->Get<Animator>()->PlayCount("Bubbles"), 1);
}

}  // namespace
}  // namespace qm
