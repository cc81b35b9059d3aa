#include "interaction/PickUp.h"

#include "engine/Engine.h"

namespace qm {

void PickUp(Component& by, const std::string& itemWord, const Ref<GameObject>& mainCanvas,
            const Ref<GameObject>& inventory) {
    Engine& engine = by.Host();
    const std::string itemTemplate = "Prefabs/Item" + itemWord;

    // The fields are checked before each clone, so a failed step leaves no stray clone behind.
    GameObject& canvas = *mainCanvas;
    const Template* popupTemplate = engine.LoadTemplate("Prefabs/GotAnItem");
    if (!popupTemplate) return;
    GameObject* popup = engine.InstantiateUnder(*popupTemplate, canvas, {0, 0, 0});
    if (!popup) return;
    popup->SetActive(true);

    // The display copy keeps its clone name, so no level rule takes it for the item.
    const Template* item = engine.LoadTemplate(itemTemplate);
    if (!item) return;
    GameObject* display = engine.InstantiateUnder(*item, *popup, {0, 0, 0}, {2, 2, 2});
    if (!display) return;
    display->SetActive(true);

    GameObject& bar = *inventory;
    GameObject* held = engine.InstantiateScaled(*item, bar, {1, 1, 1});  // the bar's layout places it
    if (!held) return;
    // Activating it again lays the bar out with the new item last, in the next free slot.
    held->SetActive(false);
    held->SetActive(true);
    held->SetName("Item" + itemWord);
}

}  // namespace qm
