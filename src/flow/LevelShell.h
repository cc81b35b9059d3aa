#pragma once
#include "engine/Component.h"
#include "engine/Registry.h"

namespace qm {

// Which of the plain result handlers a controller offers to its scene's buttons. A level
// that wins or loses some other way leaves them out, so no button can be bound to them.
struct PlainHandlers {
    bool dogOnClick = false;
    bool gameOverOnClick = false;
};

// What every level controller builds when its level starts: the inventory bar, the hidden
// win and game-over panels and the menu button, cloned from templates under "MainCanvas".
class LevelShell : public Component {
protected:
    // Stops at the first step that fails; what was built stays. True when all four stand.
    bool BuildShell(Ref<GameObject>& win, Ref<GameObject>& gameOver);
    // To show a panel is to activate it; an empty field ends the handler.
    static void ShowPanel(const Ref<GameObject>& panel) { panel->SetActive(true); }

    // The three fields every variant has, in their order; the panels follow them.
    template <class Self>
    static void DescribeShellFields(Describer<Self>& d) {
        d.Private("MainCanvas", &LevelShell::MainCanvas)
         .Private("ButtonMenu", &LevelShell::ButtonMenu)
         .Private("Inventory", &LevelShell::Inventory);
    }

    Ref<GameObject> MainCanvas;
    Ref<GameObject> ButtonMenu;
    Ref<GameObject> Inventory;

private:
    // Clones a template as the last child of MainCanvas at a local position, scale 1.
    GameObject* Place(const char* templatePath, Vec3 localPosition);
};

// The standard variant: each controller holds its own panels.
struct OwnPanels {
    Ref<GameObject> Win;
    Ref<GameObject> GameOver;

    template <class Self>
    static void DescribePanels(Describer<Self>& d) {
        d.Private("Win", &OwnPanels::Win).Private("GameOver", &OwnPanels::GameOver);
    }
};

// The class-wide variant: the panels belong to the controller class, so other components
// of the level can show them without holding a reference. They outlive the scene (as empty
// handles) until the level's next start-up.
template <class Level>
struct ClassWidePanels {
    static inline Ref<GameObject> Win;
    static inline Ref<GameObject> GameOver;

    template <class Self>
    static void DescribePanels(Describer<Self>& d) {
        d.Static("Win", &Win, true).Static("GameOver", &GameOver, true);
    }
};

// A level controller: builds the shell when the level starts, then the level's own additions.
template <class Panels>
class LevelController : public LevelShell, public Panels {
public:
    void Start() override {
        if (BuildShell(this->Win, this->GameOver)) AfterShell();
    }

protected:
    // The level's own start-up additions; they run only if the whole shell was built.
    virtual void AfterShell() {}

    // The plain handlers are registered only where the level's scene may bind them.
    void DogOnClick() { ShowPanel(this->Win); }
    void GameOverOnClick() { ShowPanel(this->GameOver); }

    template <class Self>
    static void DescribeShell(Describer<Self>& d, PlainHandlers handlers = {}) {
        DescribeShellFields(d);
        Panels::DescribePanels(d);
        if (handlers.dogOnClick) d.Handler("DogOnClick", &LevelController::DogOnClick);
        if (handlers.gameOverOnClick) d.Handler("GameOverOnClick", &LevelController::GameOverOnClick);
    }
};

using StandardLevel = LevelController<OwnPanels>;
template <class Level>
using ClassWideLevel = LevelController<ClassWidePanels<Level>>;

}  // namespace qm
