/*
 * Finds the scene's canvas, then clones the inventory bar, the two result panels and the menu
 * button beneath it, handing the panels back through the caller's references. Place dereferences
 * MainCanvas, so the canvas lookup has to come first.
 */
#include "flow/LevelShell.h"

#include "engine/Engine.h"

namespace qm {

GameObject* LevelShell::Place(const char* templatePath, Vec3 localPosition) {
    const Template* t = LoadTemplate(templatePath);
    if (!t) return nullptr;
    return InstantiateUnder(*t, *MainCanvas, localPosition);
}

bool LevelShell::BuildShell(Ref<GameObject>& win, Ref<GameObject>& gameOver) {
    MainCanvas = Find("MainCanvas");
    if (!MainCanvas) return false;

    GameObject* inventory = Place("Prefabs/Inventory", {0, -860, 0});
    if (!inventory) return false;
    Inventory = inventory;
    inventory->SetName("Inventory");
    inventory->SetActive(true);

    GameObject* w = Place("Prefabs/Win", {0, 0, 0});
    if (!w) return false;
    // Stored before the later steps can fail, so a false return may still leave win set.
    win = w;
    w->SetActive(false);

    GameObject* g = Place("Prefabs/GameOver", {0, 0, 0});
    if (!g) return false;
    gameOver = g;
    g->SetActive(false);

    GameObject* menu = Place("Prefabs/Menu", {0, 0, 0});
    if (!menu) return false;
    ButtonMenu = menu;
    menu->SetActive(true);
    return true;
}

}  // namespace qm
