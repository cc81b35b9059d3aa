#pragma once
#include <cstdio>

#include "engine/Component.h"
#include "engine/Registry.h"
#include "engine/Routine.h"
#include "engine/StaticEvent.h"
#include "interaction/KeyPlay.h"

namespace qm {

class Canvas;
class CanvasGroup;

// Lays the inventory bar out: the active children of the active object named "Inventory" move
// to the front in their order, into slots 160 units apart from x = -400. Inactive children
// keep their places behind them. Without a bar nothing moves.
void LayOutInventory(Engine& engine);

// Every inventory item carries one. The player drags the item; on release it jumps back to its
// slot and each UI element under the finger tagged "Dropable" is reported through
// TriggerItemDrop, front-most first. Other elements under the finger are not reported.
class DragDrop : public Component, public IPointerDown, public IBeginDrag, public IDrag, public IEndDrag, public IKeyPlay {
public:
    // The event's signature: the dragged item, then a "Dropable" target found under the finger.
    using ItemDrop = void(GameObject* item, GameObject* target);
    // Shared by all items of all scenes; the current level's controller listens while it is active.
    static inline StaticEvent<ItemDrop> TriggerItemDrop;

    static void Describe(Describer<DragDrop>& d);

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

    // Empty, but it claims the press, so it does not reach the elements around the item.
    void OnPointerDown(PointerEventData&) override {}
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;

    // By keys an item is picked up and dropped on the targets its drop reports.
    Enter OnEnter() const override { return Enter::Carry; }
    bool DropsOn(const GameObject& target) const override { return target.Tag() == "Dropable"; }

private:
    // Feedback beside the rules: an item that no rule took, let go away from the bar, shakes
    // its head in its slot, so the player sees it was refused rather than lost.
    Routine ShakeHead();
    void EndShake();
    bool UsedOrPutBack(Vec2 releasedAt) const;

    Ref<Canvas> canvas;
    Ref<GameObject> rectTransform;
    Ref<CanvasGroup> canvasGroup;
    Vec3 originalPosition;
    int shakes = 0;  // the shake under way, if any; a new drag ends it
};

namespace detail {
// Shown to the play-script driver as text; never set from scene data.
template <>
struct FieldCodec<Vec3> {
    static FieldValue Show(Vec3 v) {
        char text[96];
        std::snprintf(text, sizeof text, "%g %g %g", v.x, v.y, v.z);
        return std::string(text);
    }
    static void Read(Vec3&, const nlohmann::json&, RefResolver&) { throw FieldError("not settable"); }
};
}  // namespace detail

}  // namespace qm
