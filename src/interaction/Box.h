#pragma once
#include "engine/Component.h"
#include "engine/Registry.h"

namespace qm {

// A drop target that takes the ball without any level rule: the ball item goes and ItemBall shows.
class Box : public Component, public IDrop {
public:
    Ref<GameObject> ItemBall;

    static void Describe(Describer<Box>& d) { d.Field("ItemBall", &Box::ItemBall); }
    // Runs before the item's drag end, and the destruction waits for the end of the frame, so
    // the ball still returns to its slot and reports the drop targets under the finger.
    void OnDrop(PointerEventData& eventData) override;
};

}  // namespace qm
