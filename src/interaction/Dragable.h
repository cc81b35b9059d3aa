#pragma once
#include "engine/Component.h"
#include "engine/Registry.h"

namespace qm {

class Canvas;
class CanvasGroup;
class Rigidbody2D;

// A free-drag object: the finger carries it anywhere above the floor line, and on release the
// 2D physics takes it back (it may fall or be pushed). It returns to no slot and reports no drop.
class Dragable : public Component, public IPointerDown, public IBeginDrag, public IDrag, public IEndDrag {
public:
    static constexpr float kFloor = -550;  // anchored y; a drag never leaves it lower

    static void Describe(Describer<Dragable>& d);

    void Awake() override;
    void OnEnable() override;

    // Empty, but it claims the press, so it does not reach the elements around the object.
    void OnPointerDown(PointerEventData&) override {}
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;

protected:
    // Where a drag may take the object: kept on or above the floor line. A free-drag object with
    // further bounds (a room's own) adds them here, after the floor.
    virtual Vec2 Limit(Vec2 at) const;

private:
    Ref<Canvas> canvas;
    Ref<GameObject> rectTransform;
    Ref<CanvasGroup> canvasGroup;
    Ref<Rigidbody2D> body;  // optional: without one the object stays where it is let go
};

}  // namespace qm
