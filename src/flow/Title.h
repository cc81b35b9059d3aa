#pragma once
#include "engine/Component.h"
#include "engine/Registry.h"
#include "engine/Ui.h"

namespace qm {

// The title screen: the splash image fades away, the start button opens the stage select,
// and the back key leaves the game (here only).
class Main : public Component {
public:
    Ref<Image> image;

    static void Describe(Describer<Main>& d);

    void Start() override;
    void Update() override;
    void ButtonStart();

private:
    void fadeIn();
};

}  // namespace qm
