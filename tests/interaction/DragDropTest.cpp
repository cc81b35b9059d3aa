// What a drag of an inventory item does: it follows the finger, always returns to its slot, and
// reports every drop target under the finger. Played through the event system on the fixture room.

#include <algorithm>
#include <cmath>

#include "ItemRoom.h"

namespace qm::test {
namespace {

constexpr Vec2 kSlot0{-400, -860};

class DragDropTest : public ItemTest {
protected:
    // Between canvas points, out to the middle of the room first, so a release over the slot
    // itself is a real drag.
    void DragVia(Vec2 from, Vec2 to) {
        Press(Pixel(from));
        MoveTo(Pixel(from), Pixel({0, 0}));
        MoveTo(Pixel({0, 0}), Pixel(to));
        Release(Pixel(to));
    }
};

TEST_F(DragDropTest, ReleaseReportsEveryDropTargetUnderTheFingerFrontMostFirst) {
    struct Row {
        const char* where;
        Vec2 release;
        std::vector<std::string> heard;
    } rows[] = {
        {"empty floor", {0, -300}, {}},
        {"two overlapping targets", {300, 300}, {"ItemMeat>Front", "ItemMeat>Back"}},
        {"the back target beside the front one", {430, 300}, {"ItemMeat>Back"}},
        {"a target covered by something else", {-300, 300}, {"ItemMeat>Under"}},
        {"the item's own slot: found, but not a target", kSlot0, {}},
    };
    Boot(kRoom);
    PickUpQuietly("Meat");
    GameObject* item = Named("ItemMeat");
    Vec3 home = item->WorldPosition();
    for (auto& r : rows) {
        SCOPED_TRACE(r.where);
        journal.clear();
        slots.clear();
        DragVia(kSlot0, r.release);
        EXPECT_EQ(journal, r.heard);
        // Back in its slot before anyone hears of the drop, and exactly where it was.
        for (float x : slots) EXPECT_EQ(x, -400);
        EXPECT_EQ(item->WorldPosition(), home);
        EXPECT_TRUE(item->Get<CanvasGroup>()->blocksRaycasts);
        Frames();
    }
}

TEST_F(DragDropTest, TheItemFollowsTheFingerInCanvasUnitsAtEveryScreenSize) {
    for (auto [w, h] : {std::pair{1080, 1920}, {540, 960}, {1440, 2560}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        Boot(kRoom, w, h);
        PickUpQuietly("Meat");
        GameObject* item = Named("ItemMeat");
        float s = engine->ScaleFactor();
        // 120 px right and 300 px up on the screen, whatever its size.
        Vec2 slot = Pixel(kSlot0), moved = slot + Vec2{120, -300};
        Press(slot);
        MoveTo(slot, moved);
        EXPECT_NEAR(item->AnchoredPosition().x, -400 + 120 / s, 1e-3);
        EXPECT_NEAR(item->AnchoredPosition().y, 300 / s, 1e-3);
        // Out of the way of the hit test while it is carried.
        EXPECT_FALSE(item->Get<CanvasGroup>()->blocksRaycasts);
        Release(moved);
        EXPECT_EQ(item->AnchoredPosition(), (Vec2{-400, 0}));
        engine.reset();
    }
}

TEST_F(DragDropTest, AnItemARuleUsesUpStillReachesEveryTargetAndGoesAtTheEndOfTheFrame) {
    Boot(kRoom);
    for (const char* word : {"Meat", "Ball", "Key"}) PickUpQuietly(word);
    Named("Rules")->Get<DropRecorder>()->DestroyItem = true;
    DragVia({-240, -860}, {300, 300});
    EXPECT_EQ(journal, (std::vector<std::string>{"ItemBall>Front", "ItemBall>Back"}));
    EXPECT_EQ(slots, (std::vector<float>{-240, -240}));
    EXPECT_EQ(Count("ItemBall"), 0);
    EXPECT_EQ(ChildNames("Inventory"), (std::vector<std::string>{"ItemMeat", "ItemKey"}));
    EXPECT_EQ(Named("ItemKey")->AnchoredPosition().x, -240);
}

TEST_F(DragDropTest, WithoutListenersADropOnlyReturnsTheItem) {
    Boot(kRoom);
    PickUpQuietly("Meat");
    Named("Rules")->SetActive(false);
    EXPECT_EQ(DragDrop::TriggerItemDrop.Count(), 0);
    DragVia(kSlot0, {300, 300});
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(Named("ItemMeat")->AnchoredPosition(), (Vec2{-400, 0}));
}

TEST_F(DragDropTest, TheBoxTakesOnlyTheBallAndHearsOfItBeforeTheItemsDragEnds) {
    struct Row {
        const char* word;
        bool prizeShown;
        int itemsLeft;
    } rows[] = {{"Ball", true, 0}, {"Meat", false, 1}};
    for (auto& r : rows) {
        SCOPED_TRACE(r.word);
        Boot(kRoom);
        PickUpQuietly(r.word);
        std::string item = std::string("Item") + r.word;
        journal.clear();
        slots.clear();
        DragVia(kSlot0, {0, 650});
        EXPECT_TRUE(engine->Logger().Contains("Box: dropped " + item));
        // The drag end still ran after the box took the ball: it returned and reported the box.
        EXPECT_EQ(journal, (std::vector<std::string>{item + ">Crate"}));
        EXPECT_EQ(slots.back(), -400);
        EXPECT_EQ(Named("Prize")->ActiveSelf(), r.prizeShown);
        EXPECT_EQ(Count(item), r.itemsLeft);
        engine.reset();
    }
}

// Feedback beside the rules: an item no rule took shakes in its slot for a moment; one a rule
// used, or one only put back on the bar, does not.
TEST_F(DragDropTest, AnItemNoRuleTookShakesInItsSlot) {
    struct Row {
        const char* where;
        Vec2 release;
        bool ruleUsesIt;
        bool shakes;
    } rows[] = {
        {"a target no rule wants", {300, 300}, false, true},
        {"empty floor", {0, -300}, false, true},
        {"a target whose rule uses it", {300, 300}, true, false},
        {"back on the bar", {300, -860}, false, false},
    };
    for (auto& r : rows) {
        SCOPED_TRACE(r.where);
        Boot(kRoom);
        PickUpQuietly("Meat");
        Named("Rules")->Get<DropRecorder>()->DestroyItem = r.ruleUsesIt;
        Ref<GameObject> item(Named("ItemMeat"));
        DragVia(kSlot0, r.release);
        // Not even for the one frame before a used item goes.
        EXPECT_EQ(item && item->FindChild("Refused"), r.shakes);
        float widest = 0;
        bool badged = false;
        for (int f = 0; f < 30 && item; ++f) {
            widest = std::max(widest, std::abs(item->rect.localRotation));
            badged = badged || item->FindChild("Refused");
            Frames();
        }
        EXPECT_EQ(widest > 10, r.shakes) << widest;
        EXPECT_EQ(badged, r.shakes);  // with a red cross on it meanwhile
        if (item) {
            Frames(30);
            EXPECT_FALSE(item->FindChild("Refused"));
            EXPECT_EQ(item->rect.localRotation, 0);  // upright again, and still in its slot
            EXPECT_EQ(item->AnchoredPosition(), (Vec2{-400, 0}));
        }
        engine.reset();
    }
}

// A new drag while it shakes stands it upright at once.
TEST_F(DragDropTest, PickingTheItemUpAgainEndsItsShake) {
    Boot(kRoom);
    PickUpQuietly("Meat");
    GameObject* item = Named("ItemMeat");
    DragVia(kSlot0, {0, -300});
    Frames(3);
    ASSERT_NE(item->rect.localRotation, 0);
    Press(Pixel(kSlot0));
    MoveTo(Pixel(kSlot0), Pixel({0, 0}));
    for (int f = 0; f < 30; ++f) {
        EXPECT_EQ(item->rect.localRotation, 0);
        Frames();
        EXPECT_FALSE(item->FindChild("Refused"));
    }
}

}  // namespace
}  // namespace qm::test
