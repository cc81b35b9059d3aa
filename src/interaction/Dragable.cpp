#include "interaction/Dragable.h"

#include "engine/Engine.h"
#include "engine/Physics.h"
#include "engine/Ui.h"
#include "interaction/CanvasDrag.h"

namespace qm {

void Dragable::Describe(Describer<Dragable>& d) {
    d.Private("canvas", &Dragable::canvas)
     .Private("rectTransform", &Dragable::rectTransform)
     .Private("canvasGroup", &Dragable::canvasGroup)
     .Private("body", &Dragable::body);
}

void Dragable::Awake() {
    rectTransform = &Owner();
    canvasGroup = Owner().Get<CanvasGroup>();
    body = Owner().Get<Rigidbody2D>();
    // A scene mistake, said once: the object is still dragged, physics just never takes it.
    if (!body) Logger().Warning("Dragable '" + Owner().Name() + "' has no Rigidbody2D; it stays where it is let go");
}

void Dragable::OnEnable() { canvas = RequireMainCanvas(Host()); }

void Dragable::OnBeginDrag(PointerEventData&) {
    canvasGroup->blocksRaycasts = false;
    // Held by the finger alone: gravity and other bodies leave it be until it is let go.
    if (body) body->SetBodyType(BodyType::Kinematic);
}

void Dragable::OnDrag(PointerEventData& eventData) {
    rectTransform->SetAnchoredPosition(Limit(rectTransform->AnchoredPosition() + CanvasDelta(canvas, eventData)));
}

Vec2 Dragable::Limit(Vec2 at) const {
    if (at.y < kFloor) at.y = kFloor;
    return at;
}

void Dragable::OnEndDrag(PointerEventData&) {
    // Without a body this step is skipped rather than ending the handler, so the object becomes
    // hit-testable again and can be picked up once more.
    if (body) body->SetBodyType(BodyType::Dynamic);
    canvasGroup->blocksRaycasts = true;
}

}  // namespace qm
