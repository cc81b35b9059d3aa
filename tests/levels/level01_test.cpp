// Level 1, the living room: what looks tappable answers, and only the shelf toy ends the level.

#include <string>

#include <gtest/gtest.h>

#include "RoomTest.h"
#include "flow/SoundCue.h"
#include "engine/Animation.h"

namespace qm::test {
namespace {

class Level1Test : public RoomTest {
protected:
    Level1Test() : RoomTest("Level1") {}
    int Plays(const char* object) const { return Named(object)->Get<SoundCue>()->Plays(); }
    std::string Playing(const char* object) const { return Named(object)->Get<Animator>()->LastRequested(); }
};

TEST_F(Level1Test, EachTappableThingAnswersWithItsOwnMoveAndSound) {
    struct Row {
        const char* tapped;
        const char* mover;  // the object whose animator plays and that sounds
        const char* state;
        const char* outcome;
    } rows[] = {
        {"Lamp", "Lamp", "Flick", ""},
        {"Picture", "Picture", "Swing", ""},
        {"Plant", "Plant", "PlantMove", ""},
        {"Window", "Window", "Sway", ""},
        {"Armchair", "Armchair", "Plop", ""},
        {"Books", "Books", "Tip", ""},
        {"ToyDog", "ToyDog", "", "game over"},
    };
    for (auto& r : rows) {
        SCOPED_TRACE(r.tapped);
        Boot();
        Tap(r.tapped);
        if (*r.state) EXPECT_EQ(Playing(r.mover), r.state);
        EXPECT_EQ(Plays(r.mover), 1);
        EXPECT_EQ(Outcome(), r.outcome);
    }
}

// Once aside, the plant still answers: it shivers where it stands and leaves the dog in view.
TEST_F(Level1Test, TheMovedPlantShiversInPlace) {
    Boot();
    Tap("Plant");
    Seconds(0.7);
    GameObject* plant = Named("Plant");
    const Vec2 aside = plant->AnchoredPosition();
    Tap("Plant");
    EXPECT_EQ(Playing("Plant"), "Shiver");
    EXPECT_EQ(Plays("Plant"), 2);
    Seconds(0.6);
    EXPECT_EQ(plant->AnchoredPosition().x, aside.x);
    EXPECT_EQ(plant->AnchoredPosition().y, aside.y);
    EXPECT_EQ(Outcome(), "");
    Tap(*Named("Dog"));
    EXPECT_EQ(Outcome(), "win");
}

// A push on the plant answers as a tap does, wherever the finger lets go: the plant slides
// aside, and once it is aside it shivers; a release on it is its own tap, heard once.
TEST_F(Level1Test, APushOnThePlantMovesItAsATapDoes) {
    struct Row {
        const char* what;
        bool asideFirst;
        Vec2 by;  // from the plant's centre, in pixels
        const char* state;
        bool moved;
    } rows[] = {
        {"pushed off the plant", false, {0, -700}, "PlantMove", true},
        {"pushed sideways", false, {400, 0}, "PlantMove", true},
        {"released on the plant", false, {60, 0}, "PlantMove", true},
        {"off the plant once aside", true, {-400, 0}, "Shiver", false},
    };
    for (auto& r : rows) {
        SCOPED_TRACE(r.what);
        Boot();
        GameObject* plant = Named("Plant");
        if (r.asideFirst) {
            Tap("Plant");
            Seconds(0.7);
        }
        const Vec2 before = plant->AnchoredPosition();
        const int sounds = Plays("Plant");
        const Vec2 from = At(*plant);
        Drag(from, {from.x + r.by.x, from.y + r.by.y});
        EXPECT_EQ(Playing("Plant"), r.state);
        EXPECT_EQ(Plays("Plant"), sounds + 1);
        Seconds(0.7);
        EXPECT_EQ(plant->AnchoredPosition().x != before.x, r.moved);
        EXPECT_EQ(Named("Push")->ActiveSelf(), !r.moved && !r.asideFirst);
        EXPECT_EQ(Outcome(), "");
    }
}

}  // namespace
}  // namespace qm::test
