/*
 * Button handlers that each load one fixed scene, registered by name so that a scene's buttons can
 * be bound to them.
 */
#include "flow/ButtonMenu.h"

namespace qm {

void ButtonMenu::Describe(Describer<ButtonMenu>& d) { d.Handler("ButtonMenuClick", &ButtonMenu::ButtonMenuClick); }

void ButtonMenu::ButtonMenuClick() { LoadScene("Scenes/Menu"); }

void ButtonTitle::Describe(Describer<ButtonTitle>& d) { d.Handler("ButtonTitleClick", &ButtonTitle::ButtonTitleClick); }

void ButtonTitle::ButtonTitleClick() { LoadScene("Title"); }

}  // namespace qm
