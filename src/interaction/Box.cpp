/*
 * Logs each dropped object, then takes it only if its name is exactly "ItemBall"; a null
 * pointerDrag is ignored.
 */
#include "interaction/Box.h"

#include "engine/Log.h"

namespace qm {

void Box::OnDrop(PointerEventData& eventData) {
    GameObject* dropped = eventData.pointerDrag;
    if (!dropped) return;
    Logger().Info("Box: dropped " + dropped->Name());
    if (dropped->Name() != "ItemBall") return;
    Destroy(dropped);
    ItemBall->SetActive(true);
}

}  // namespace qm
