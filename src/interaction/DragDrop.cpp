#include "interaction/DragDrop.h"

#include "platform/Engine.h"
#include "platform/Ui.h"

namespace qm {

void LayOutInventory(Engine& engine) {
    GameObject* bar = engine.Find("Inventory");
    if (!bar) return;
    // An active child moves forward to slot i, never past the walk, so each child is seen once.
    int slot = 0;
    for (int at = 0; at < bar->ChildCount(); ++at) {
        GameObject* item = bar->Child(at);
        if (!item->ActiveInScene()) continue;
        item->SetAnchoredPosition({160.f * slot - 400.f, 0});
        item->SetSiblingIndex(slot);
        ++slot;
    }
}

void DragDrop::Describe(Describer<DragDrop>& d) {
    d.Private("canvas", &DragDrop::canvas)
     .Private("rectTransform", &DragDrop::rectTransform)
     .Private("canvasGroup", &DragDrop::canvasGroup)
     .Private("originalPosition", &DragDrop::originalPosition)
     .Static("TriggerItemDrop", &DragDrop::TriggerItemDrop, false);
}

void DragDrop::Awake() {
    rectTransform = &Owner();
    canvasGroup = Owner().Get<CanvasGroup>();
}

void DragDrop::OnEnable() {
    // Without a canvas the activation ends here, before the layout.
    canvas = Ref<GameObject>(Find("MainCanvas"))->Get<Canvas>();
    LayOutInventory(Host());
}

// The item is inactive by now, so the items behind it close the gap.
void DragDrop::OnDestroy() { LayOutInventory(Host()); }

void DragDrop::OnBeginDrag(PointerEventData&) {
    // Lets the elements behind the item be found under the finger, during the drag and at its end.
    canvasGroup->blocksRaycasts = false;
    originalPosition = Owner().WorldPosition();
}

void DragDrop::OnDrag(PointerEventData& eventData) {
    rectTransform->SetAnchoredPosition(rectTransform->AnchoredPosition() + eventData.delta / canvas->ScaleFactor());
}

void DragDrop::OnEndDrag(PointerEventData& eventData) {
    canvasGroup->blocksRaycasts = true;
    // Back to the slot whatever lies below; a rule that uses the item destroys it.
    Owner().SetWorldPosition(originalPosition);

    // Every target under the finger hears of it, front-most first: the item is destroyed only at
    // the end of the frame, so a rule that uses it does not hide it from the others.
    for (GameObject* hit : Host().RaycastAll(eventData.position)) {
        if (hit->Tag() != "Dropable" || !TriggerItemDrop.HasSubscribers()) continue;
        TriggerItemDrop.Raise(&Owner(), hit, [this](std::exception_ptr e) { Host().ReportError("item drop", e); });
    }
}

}  // namespace qm
