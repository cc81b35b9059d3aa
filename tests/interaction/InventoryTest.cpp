// The inventory bar's slots, the pick-up routine and its popup, on the fixture room with the
// game's own templates.

#include "ItemRoom.h"
#include "interaction/GotAnItem.h"

namespace qm::test {
namespace {

using Names = std::vector<std::string>;

class InventoryTest : public ItemTest {
protected:
    std::vector<float> SlotsX() {
        std::vector<float> out;
        for (auto& c : Named("Inventory")->Children()) out.push_back(c->AnchoredPosition().x);
        return out;
    }
};

TEST_F(InventoryTest, ActiveItemsStandFirstInSlotsFromMinus400) {
    struct Row {
        const char* what;
        Names words;
        Names hidden;  // hidden before the bar is laid out again
        Names order;
        std::vector<float> x;
    } rows[] = {
        {"three items", {"Meat", "Ball", "Key"}, {}, {"ItemMeat", "ItemBall", "ItemKey"}, {-400, -240, -80}},
        {"a hidden item goes behind the rest and keeps its place", {"Meat", "Ball", "Key"}, {"ItemMeat"},
         {"ItemBall", "ItemKey", "ItemMeat"}, {-400, -240, -400}},
        {"hidden ones keep their relative order", {"Meat", "Ball", "Key", "Leaf"}, {"ItemMeat", "ItemKey"},
         {"ItemBall", "ItemLeaf", "ItemMeat", "ItemKey"}, {-400, -240, -400, -80}},
        {"no last slot", {"Meat", "Ball", "Key", "Leaf", "Pipe", "Pail", "Pillow"}, {},
         {"ItemMeat", "ItemBall", "ItemKey", "ItemLeaf", "ItemPipe", "ItemPail", "ItemPillow"},
         {-400, -240, -80, 80, 240, 400, 560}},
    };
    for (auto& r : rows) {
        SCOPED_TRACE(r.what);
        Boot(kRoom);
        for (auto& w : r.words) PickUpQuietly(w);
        for (auto& h : r.hidden) Named(h)->SetActive(false);
        LayOutInventory(*engine);
        EXPECT_EQ(ChildNames("Inventory"), r.order);
        EXPECT_EQ(SlotsX(), r.x);
        engine.reset();
    }
}

TEST_F(InventoryTest, ADestroyedItemLeavesItsGapUntilTheEndOfTheFrame) {
    Boot(kRoom);
    for (const char* w : {"Meat", "Ball", "Key"}) PickUpQuietly(w);
    engine->Destroy(Named("ItemBall"));
    EXPECT_EQ(SlotsX(), (std::vector<float>{-400, -240, -80}));
    Frames();
    EXPECT_EQ(ChildNames("Inventory"), (Names{"ItemMeat", "ItemKey"}));
    EXPECT_EQ(SlotsX(), (std::vector<float>{-400, -240}));
    // The next pick-up takes the next free slot.
    PickUpQuietly("Leaf");
    EXPECT_EQ(SlotsX(), (std::vector<float>{-400, -240, -80}));
}

TEST_F(InventoryTest, PickUpShowsThePopupAndAddsTheNamedItem) {
    Boot(kRoom);
    GameObject* canvas = Named("MainCanvas");
    PickUpShowing("Meat");

    GameObject* popup = canvas->Children().back().get();
    EXPECT_EQ(popup->Name(), "GotAnItem(Clone)");
    EXPECT_EQ(popup->WorldPosition(), (Vec3{0, 0, 0}));
    EXPECT_TRUE(popup->ActiveInScene());
    // The template's sample item is hidden; the enlarged copy keeps its clone name, so no rule takes it.
    EXPECT_FALSE(Named("Sample")->ActiveSelf());
    GameObject* display = popup->Children().back().get();
    EXPECT_EQ(display->Name(), "ItemMeat(Clone)");
    EXPECT_EQ(display->LocalScale(), (Vec3{2, 2, 2}));
    EXPECT_EQ(display->WorldPosition(), (Vec3{0, 0, 0}));

    EXPECT_EQ(ChildNames("Inventory"), (Names{"ItemMeat"}));
    EXPECT_EQ(SlotsX(), (std::vector<float>{-400}));
    EXPECT_EQ(Named("ItemMeat")->LocalScale(), (Vec3{1, 1, 1}));

    // Tapping again neither checks nor refuses: a second popup, a second item.
    PickUpShowing("Meat");
    EXPECT_EQ(Count("GotAnItem(Clone)"), 2);
    EXPECT_EQ(ChildNames("Inventory"), (Names{"ItemMeat", "ItemMeat"}));
    EXPECT_EQ(SlotsX(), (std::vector<float>{-400, -240}));
}

TEST_F(InventoryTest, PickUpStopsAtTheStepThatLacksSomethingAndLeavesNoStrayClone) {
    struct Row {
        const char* what;
        bool canvas, bar;
        const char* word;
        int popups, displays, held;
    } rows[] = {
        {"no canvas", false, true, "Meat", 0, 0, 0},
        {"no bar", true, false, "Meat", 1, 1, 0},
        {"no such item", true, true, "Bone", 1, 0, 0},
    };
    for (auto& r : rows) {
        SCOPED_TRACE(r.what);
        Boot(kRoom);
        Ref<GameObject> canvas(r.canvas ? Named("MainCanvas") : nullptr), bar(r.bar ? Named("Inventory") : nullptr);
        engine->Guard("pick-up", [&] { PickUp(*Named("Rules")->Components().front(), r.word, canvas, bar); });
        std::string item = std::string("Item") + r.word;
        EXPECT_EQ(Count("GotAnItem(Clone)"), r.popups);
        EXPECT_EQ(Count(item + "(Clone)"), r.displays);
        EXPECT_EQ(Count(item), r.held);
        // Whatever was made sits where it belongs, none at the scene root.
        EXPECT_EQ(engine->SceneRoot().ChildCount(), 2);
        engine.reset();
    }
}

// The popup leaves the bar uncovered, so the new item can be dragged to its use at once;
// the drag closes it, since the player has moved on.
TEST_F(InventoryTest, TheBarStaysUsableWhileThePopupShows) {
    Boot(kRoom);
    PickUpShowing("Meat");
    Frames();
    Press(Pixel({-400, -860}));
    MoveTo(Pixel({-400, -860}), Pixel({100, 100}));
    EXPECT_NE(Named("ItemMeat")->AnchoredPosition(), (Vec2{-400, 0})) << "the item follows the finger";
    Release(Pixel({100, 100}));
    Frames();
    EXPECT_EQ(Count("GotAnItem(Clone)"), 0) << "a drag from the bar closes the popup";
    EXPECT_EQ(Named("ItemMeat")->AnchoredPosition(), (Vec2{-400, 0}));
}

TEST_F(InventoryTest, ATapAnywhereOnThePopupClosesItEvenOnTheEnlargedItem) {
    struct Row {
        const char* where;
        Vec2 tap;
    } rows[] = {{"the enlarged item", {0, 0}}, {"the title", {0, 530}}, {"the dim corner", {-500, 900}}};
    for (auto& r : rows) {
        SCOPED_TRACE(r.where);
        Boot(kRoom);
        PickUpShowing("Meat");
        Frames();
        // A drag on the popup moves nothing, and closes it too.
        Press(Pixel(r.tap));
        MoveTo(Pixel(r.tap), Pixel({100, 100}));
        Release(Pixel({100, 100}));
        Frames();
        EXPECT_EQ(Count("GotAnItem(Clone)"), 0);
        EXPECT_EQ(Named("ItemMeat")->AnchoredPosition(), (Vec2{-400, 0}));
        EXPECT_TRUE(journal.empty());

        PickUpShowing("Meat");
        Frames();
        Tap(Pixel(r.tap));
        EXPECT_EQ(Count("GotAnItem(Clone)"), 0);
        EXPECT_EQ(SlotsX(), (std::vector<float>{-400, -240}));
        engine.reset();
    }
}

}  // namespace
}  // namespace qm::test
