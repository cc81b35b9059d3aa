#include "flow/ButtonMenu.h"

namespace qm {

void ButtonMenu::Describe(Describer<ButtonMenu>& d) { d.Handler("ButtonMenuClick", &ButtonMenu::ButtonMenuClick); }

void ButtonMenu::ButtonMenuClick() { LoadScene("Scenes/Menu"); }

}  // namespace qm
