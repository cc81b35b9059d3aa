#pragma once
#include "platform/Component.h"
#include "platform/Registry.h"

namespace qm {

// A button that goes back to the stage select from wherever it is placed.
class ButtonMenu : public Component {
public:
    static void Describe(Describer<ButtonMenu>& d);
    void ButtonMenuClick();
};

}  // namespace qm
