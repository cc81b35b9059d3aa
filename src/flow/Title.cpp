#include "flow/Title.h"

#include "engine/Engine.h"

namespace qm {

void Main::Describe(Describer<Main>& d) {
    d.Field("image", &Main::image).Handler("ButtonStart", &Main::ButtonStart);
}

void Main::Start() {
    // Full strength first, whatever the scene authored, so the fade always starts from opaque.
    image->SetAlpha(1);
    fadeIn();
}

void Main::fadeIn() { image->CrossFadeAlpha(0, 1.0); }

void Main::Update() {
    if (Host().BackKeyDown()) Quit();
}

void Main::ButtonStart() { LoadScene("Scenes/Menu"); }

}  // namespace qm
