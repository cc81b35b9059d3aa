/*
 * Turns finger movement into canvas movement: at scale factor 2, a 10-pixel drag moves an element
 * 5 units.
 */
#include "interaction/CanvasDrag.h"

#include "engine/Engine.h"
#include "engine/Ui.h"

namespace qm {

Canvas* RequireMainCanvas(const Engine& engine) { return Require(engine.Find("MainCanvas")).Get<Canvas>(); }

Vec2 CanvasDelta(const Ref<Canvas>& canvas, const PointerEventData& eventData) {
    return eventData.delta / canvas->ScaleFactor();
}

}  // namespace qm
