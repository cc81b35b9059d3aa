// Level 19, the yard: the press component decides by its element's own name alone.

#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "RoomTest.h"
#include "flow/SoundCue.h"
#include "engine/Animation.h"
#include "engine/Random.h"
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

// The real yard, watched for a minute and a half with its feedback running.
class Level19YardTest : public RoomTest {
protected:
    Level19YardTest() : RoomTest("Level19") {}
    const std::vector<std::string> animals = {"Dog", "Cat", "Hamster", "Dog2", "Cat2", "Hamster2"};
    std::string Shown() const {
        std::string who;
        for (const std::string& a : animals)
            if (Active(a)) who += (who.empty() ? "" : "+") + a;
        return who;
    }
};

// An animal takes presses over its drawing only: beside it or above its ears is the lawn or the
// sky, which neither win nor lose, whichever place it peeks from.
TEST_F(Level19YardTest, AnAnimalAnswersOnlyWhereItIsDrawn) {
    struct Row {
        const char* animal;
        Vec2 fromBottom;  // canvas offset from the animal's bottom centre
        const char* outcome;
    } rows[] = {
        {"Dog", {0, 150}, "win"}, {"Dog2", {0, 150}, "win"}, {"Dog2", {-225, 120}, ""}, {"Dog", {0, 285}, ""},
        {"Cat", {0, 150}, "game over"}, {"Cat2", {225, 120}, ""}, {"Cat", {-225, 120}, ""},
        {"Hamster2", {0, 130}, "game over"}, {"Hamster2", {230, 100}, ""}, {"Hamster", {0, 285}, ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.animal) + " + " + std::to_string(int(r.fromBottom.x)) + ", " + std::to_string(int(r.fromBottom.y)));
        Boot();
        for (const std::string& a : animals) Object(a)->SetActive(false);
        GameObject* shown = Object(r.animal);
        shown->SetActive(true);
        Frames(20);  // past its pop
        Vec2 bottom = std::string(r.animal).back() == '2' ? Vec2{230, -310} : Vec2{-220, 290};
        Tap(Pixel({bottom.x + r.fromBottom.x, bottom.y + r.fromBottom.y}));
        EXPECT_EQ(Outcome(), r.outcome);
    }
}

// Each visit goes exactly as its one draw says, whatever the stirring, rustling and sounds do
// in between, and is heard with its own kind's sound as it comes; its hiding place parts for
// it; a while before it goes, both hiding places stir, so the yard never sits still for more
// than a few seconds. Taps on the hiding places and a win panel on the way draw nothing.
TEST_F(Level19YardTest, EveryVisitIsDrawnOnceAndAnnounced) {
    const uint64_t seed = 1919;
    Boot({.beforeBoot = [&](Engine& e) { e.Rng().Seed(seed); }});
    Random expected(seed);
    bool toggles[3] = {false, false, false};
    const char* first[] = {"Dog", "Cat", "Hamster"};
    const char* second[] = {"Dog2", "Cat2", "Hamster2"};
    const std::map<std::string, std::string> clips = {{"Dog", "sfx/bark.ogg"}, {"Cat", "sfx/hiss.ogg"}, {"Hamster", "sfx/squeak.ogg"}};
    Animator* hedge = Named("Hedge")->Get<Animator>();
    Animator* planter = Named("Planter")->Get<Animator>();
    ASSERT_TRUE(hedge && planter);

    // Counts as they stood before each visit began (all zero before the first, at the boot).
    std::map<std::string, int> plays;
    int hedgeRustles = 0, planterRustles = 0;
    auto place = [&](const std::string& who) { return who.back() == '2' ? planter : hedge; };
    for (int visit = 0; visit < 13; ++visit) {
        SCOPED_TRACE("visit " + std::to_string(visit));
        int r = expected.Range(1, 4) - 1;
        const std::string want = toggles[r] ? second[r] : first[r];
        toggles[r] = !toggles[r];
        ASSERT_EQ(Shown(), want);
        Frames(1);
        for (const std::string& a : animals)
            EXPECT_EQ(Object(a)->Get<SoundCue>()->Plays(), plays[a] + (a == want)) << a;
        EXPECT_EQ(Object(want)->Get<SoundCue>()->Clip, clips.at(std::string(first[r])));
        EXPECT_EQ(hedge->PlayCount("Rustle"), hedgeRustles + (place(want) == hedge)) << "its place parts";
        EXPECT_EQ(planter->PlayCount("Rustle"), planterRustles + (place(want) == planter)) << "its place parts";

        int hedgeStirs = hedge->PlayCount("Stir"), planterStirs = planter->PlayCount("Stir");
        if (visit == 4) Tap("Box");
        if (visit == 5) Tap("Leaves");
        if (visit == 8) {  // behind the win panel the yard goes on, and so does its feedback
            Call("DogOnClick");
            ASSERT_TRUE(Object("Win")->ActiveSelf());
        }
        Seconds(5);
        EXPECT_EQ(hedge->PlayCount("Stir"), hedgeStirs) << "too early";
        Seconds(0.8);
        EXPECT_EQ(hedge->PlayCount("Stir"), hedgeStirs + 1);
        EXPECT_EQ(planter->PlayCount("Stir"), planterStirs + 1);
        ASSERT_EQ(Shown(), want) << "still there while the places stir";

        for (const std::string& a : animals) plays[a] = Object(a)->Get<SoundCue>()->Plays();
        hedgeRustles = hedge->PlayCount("Rustle");
        planterRustles = planter->PlayCount("Rustle");
        int waited = 0;
        while (Shown() == want && waited < 120) Frames(1), ++waited;
        ASSERT_LT(waited, 120) << want << " never left";
    }
    expected.Range(1, 4);  // the visit the last wait brought in
    EXPECT_EQ(engine->Rng().State(), expected.State());
}

}  // namespace
}  // namespace qm::test
