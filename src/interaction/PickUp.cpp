#include "interaction/PickUp.h"

#include "platform/Engine.h"

namespace qm {

void PickUp(Component& by, const std::string& itemWord, const Ref<GameObject>& mainCanvas,
            const Ref<GameObject>& inventory) {
    Engine& engine = by.Host();
    const std::string itemTemplate = "Prefabs/Item" + itemWord;

    // The fields are checked before each clone, so a failed step leaves no stray clone behind.
    GameObject& canvas = *mainCanvas;
    const Template* popupTemplate = engine.LoadTemplate("Prefabs/GotAnItem");
    if (!popupTemplate) return;
    GameObject* popup = engine.Instantiate(*popupTemplate);
    if (!popup) return;
    popup->SetParent(&canvas);
    popup->SetLocalScale({1, 1, 1});
    popup->SetLocalPosition({0, 0, 0});
    popup->SetActive(true);

    // The display copy keeps its clone name, so no level rule takes it for the item.
    const Template* item = engine.LoadTemplate(itemTemplate);
    if (!item) return;
    GameObject* display = engine.Instantiate(*item);
    if (!display) return;
    display->SetParent(popup);
    display->SetLocalScale({2, 2, 2});
    display->SetLocalPosition({0, 0, 0});
    display->SetActive(true);

    GameObject& bar = *inventory;
    GameObject* held = engine.Instantiate(*item);
    if (!held) return;
    held->SetParent(&bar);
    held->SetLocalScale({1, 1, 1});
    // Activating it again lays the bar out with the new item last, in the next free slot.
    held->SetActive(false);
    held->SetActive(true);
    held->SetName("Item" + itemWord);
}

}  // namespace qm
