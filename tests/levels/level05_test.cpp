// Level 5, the study: the bookcase's slide (canvas scale, the two stops, the log line of every
// move) on the real scene, and the room played by finger on a half-size screen.

#include <string>

#include <gtest/gtest.h>

#include "RoomTest.h"
#include "engine/Ui.h"

namespace qm::test {
namespace {

class Level5Test : public RoomTest {
protected:
    Level5Test() : RoomTest("Level5") {}
    GameObject& Bookcase() const { return *engine->Find("Bookcase"); }
    IDrag& Slide() const { return *dynamic_cast<IDrag*>(Bookcase().GetByTypeName("Level5Bookcase")); }
    // A drag from the bookcase's middle, `by` viewport pixels.
    void DragBookcase(Vec2 by) {
        Vec2 from = At(Bookcase());
        Drag(from, from + by);
    }
};

// One drag move from a given place: where the bookcase ends up and the line it logs.
TEST_F(Level5Test, EachMoveFollowsTheFingerAcrossThenStopsAtTheEnds) {
    struct Row {
        int width, height;
        Vec2 from, delta, to;
        const char* logged;
    } rows[] = {
        {1080, 1920, {477, 209}, {100, 0}, {577, 209}, "577"},
        {540, 960, {477, 209}, {100, 0}, {677, 209}, "677"},        // pixels are half a canvas unit
        {1080, 1920, {477, 209}, {-30, 250}, {447, 209}, "447"},    // up and down is ignored
        {1080, 1920, {477, 300}, {-30, 0}, {447, 300}, "447"},      // between the stops y stays
        {1080, 1920, {477, 300}, {0.5f, 0}, {477.5f, 300}, "477.5"},
        {1080, 1920, {190, 300}, {-4, 0}, {186, 300}, "186"},       // on the stop is not past it
        {1080, 1920, {477, 300}, {-400, 0}, {186, 209}, "77"},      // the log has x before the stop
        {540, 960, {700, 300}, {100, 0}, {768, 209}, "900"},
        {1080, 1920, {768, 209}, {3000, 0}, {768, 209}, "3768"},
    };
    for (auto& r : rows) {
        SCOPED_TRACE(std::to_string(r.width) + " from " + std::to_string(r.from.x) + " by " + std::to_string(r.delta.x));
        Boot(r.width, r.height);
        Bookcase().SetAnchoredPosition(r.from);
        PointerEventData move;
        move.delta = r.delta;
        Slide().OnDrag(move);
        EXPECT_EQ(Bookcase().AnchoredPosition(), r.to);
        ASSERT_FALSE(engine->Logger().Tail().empty());
        EXPECT_EQ(engine->Logger().Tail().back(), r.logged);
    }
}

TEST_F(Level5Test, EveryMoveOfADragLogsOneLineAndTheBookcaseStaysWhereItIsLeft) {
    Boot();
    EXPECT_EQ(Bookcase().AnchoredPosition(), (Vec2{477, 209}));
    size_t before = engine->Logger().Tail().size();
    DragBookcase({-120, 0});
    EXPECT_EQ(engine->Logger().Tail().size() - before, 10u);
    EXPECT_EQ(engine->Logger().Tail().back(), "357");
    Frames(120);
    EXPECT_EQ(Bookcase().AnchoredPosition(), (Vec2{357, 209}));
    EXPECT_EQ(Bookcase().rect.localRotation, 0);  // a slide is not a knock
}

// The dog can only be reached once the bookcase is out of the way, whichever way it went.
TEST_F(Level5Test, PlayedByFingerTheBookcaseHidesTheDogUntilItSlides) {
    for (float way : {-1.f, 1.f}) {
        SCOPED_TRACE(way < 0 ? "to the left" : "to the right");
        Boot(540, 960);
        Vec2 dog = At(*engine->Find("Dog"));
        Tap(dog);
        EXPECT_EQ(Outcome(), "");
        EXPECT_EQ(Bookcase().AnchoredPosition(), (Vec2{477, 209}));

        DragBookcase({way * 400, 0});
        EXPECT_EQ(Bookcase().AnchoredPosition(), (Vec2{way < 0 ? 186.f : 768.f, 209}));
        Tap(dog);
        EXPECT_EQ(Outcome(), "win");
    }
    Boot(540, 960);
    Tap(*engine->Find("Blanket"));
    EXPECT_EQ(Outcome(), "game over");
}

}  // namespace
}  // namespace qm::test
