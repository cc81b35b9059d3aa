#pragma once
#include "engine/Component.h"
#include "engine/Registry.h"

namespace qm {

// A button that goes back to the stage select from wherever it is placed.
class ButtonMenu : public Component {
public:
    static void Describe(Describer<ButtonMenu>& d);
    void ButtonMenuClick();
};

// The stage select's way back to the title screen (the back key is left to the title itself).
class ButtonTitle : public Component {
public:
    static void Describe(Describer<ButtonTitle>& d);
    void ButtonTitleClick();
};

}  // namespace qm
