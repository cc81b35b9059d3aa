// The item and popup templates are data: a typo in one only shows when a level picks the item up.

#include <algorithm>
#include <cctype>

#include "ItemRoom.h"
#include "interaction/GotAnItem.h"

namespace qm::test {
namespace {

// One booted room serves every word: each template is cloned into the bar, checked and destroyed
// in turn. A failed ASSERT ends the whole test, leaving later words unchecked, while a failed
// EXPECT lets the loop go on.
TEST_F(ItemTest, EveryItemTemplateIsADraggable140SquareWithItsOwnArt) {
    Boot(kRoom);
    for (std::string word : {"Ball", "Baseball", "Block", "Kettle", "Kettle2", "Key", "Leaf", "Leash", "MagicHat",
                             "MagicWand", "Meat", "Pail", "Pail2", "Pillow", "Pipe", "Stocking"}) {
        SCOPED_TRACE(word);
        // Emptied for each word, so a line found below comes from this template and not from the
        // boot or an earlier word.
        engine->Logger().Clear();
        const Template* t = engine->LoadTemplate("Prefabs/Item" + word);
        ASSERT_TRUE(t);
        GameObject* item = engine->Instantiate(*t, Named("Inventory"));
        ASSERT_TRUE(item);
        // The streamed front() is evaluated only on failure, when the log has a line to show.
        EXPECT_TRUE(engine->Logger().Tail().empty()) << engine->Logger().Tail().front();
        EXPECT_EQ(item->Name(), "Item" + word + "(Clone)");
        EXPECT_EQ(item->Size(), (Vec2{140, 140}));
        EXPECT_TRUE(item->Get<CanvasGroup>());
        EXPECT_TRUE(item->Get<DragDrop>());
        auto* image = item->Get<Image>();
        ASSERT_TRUE(image);
        std::string lower = word;
        // Taken as unsigned char because tolower is undefined for negative values; "MagicHat"
        // becomes "magichat", so the sprite must be "items/magichat.svg".
        std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
        EXPECT_EQ(image->sprite, "items/" + lower + ".svg");
        EXPECT_TRUE(std::filesystem::is_regular_file(engine->AssetPath("art/" + image->sprite)));
        // Found by the hit test, or it could never be dragged.
        Vec2 p = Pixel({item->WorldPosition().x, item->WorldPosition().y});
        auto hits = engine->RaycastAll(engine->ToScreen(p.x, p.y));
        // It must be the first hit, not merely among them.
        EXPECT_EQ(hits.front(), item);
        engine->Destroy(item);
        Frames();
    }
}

TEST_F(ItemTest, ThePopupTemplateIsWiredToItsOwnParts) {
    Boot(kRoom);
    engine->Logger().Clear();
    GameObject* popup = engine->Instantiate(*engine->LoadTemplate("Prefabs/GotAnItem"), Named("MainCanvas"));
    ASSERT_TRUE(popup);
    EXPECT_TRUE(engine->Logger().Tail().empty()) << engine->Logger().Tail().front();
    // Compared with the clone's own child, so a reference to another object fails.
    EXPECT_EQ(popup->Get<GotAnItem>()->Items.Get(), popup->FindChild("Items"));
    auto* layer = popup->FindChild("Dismiss");
    ASSERT_TRUE(layer && layer->Get<Dismiss>());
    EXPECT_EQ(layer->Get<Dismiss>()->Popup.Get(), popup);
}

}  // namespace
}  // namespace qm::test
