#include "interaction/DragDrop.h"

#include <cmath>

#include "engine/Engine.h"
#include "engine/Ui.h"
#include "interaction/CanvasDrag.h"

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
    EndShake();
    // Without a canvas the activation ends here, before the layout.
    canvas = RequireMainCanvas(Host());
    LayOutInventory(Host());
}

// The item is inactive by now, so the items behind it close the gap.
void DragDrop::OnDestroy() { LayOutInventory(Host()); }

// A shake cut short (a new drag, the item hidden half way) leaves it upright, with no badge.
void DragDrop::EndShake() {
    ++shakes;
    rectTransform->rect.localRotation = 0;
    for (int i = Owner().ChildCount() - 1; i >= 0; --i)
        if (Owner().Child(i)->Name() == "Refused") Destroy(Owner().Child(i));
}

void DragDrop::OnBeginDrag(PointerEventData&) {
    EndShake();
    // Lets the elements behind the item be found under the finger, during the drag and at its end.
    canvasGroup->blocksRaycasts = false;
    originalPosition = Owner().WorldPosition();
}

void DragDrop::OnDrag(PointerEventData& eventData) {
    rectTransform->SetAnchoredPosition(rectTransform->AnchoredPosition() + CanvasDelta(canvas, eventData));
}

void DragDrop::OnEndDrag(PointerEventData& eventData) {
    canvasGroup->blocksRaycasts = true;
    // Back to the slot whatever lies below; a rule that uses the item destroys it.
    Owner().SetWorldPosition(originalPosition);

    // Every "Dropable" target under the finger hears of it, front-most first: the item is destroyed
    // only at the end of the frame, so a rule that uses it does not hide it from the others.
    for (GameObject* hit : Host().RaycastAll(eventData.position)) {
        if (hit->Tag() != "Dropable" || !TriggerItemDrop.HasSubscribers()) continue;
        TriggerItemDrop.Raise(&Owner(), hit, [this](std::exception_ptr e) { Host().ReportError("item drop", e); });
    }
    if (!UsedOrPutBack(eventData.position)) StartCoroutine(ShakeHead());
}

// A rule that uses an item destroys or hides it; let go over the bar, it was only put back.
bool DragDrop::UsedOrPutBack(Vec2 releasedAt) const {
    if (Owner().Destroying() || Host().DestroyAsked(Owner()) || !Owner().ActiveInScene()) return true;
    GameObject* bar = Owner().Parent();
    if (!bar || bar->Name() != "Inventory") return false;
    Rect r = Host().ViewportRect(*bar);  // y down
    Vec2 p{releasedAt.x, static_cast<float>(Host().ViewportHeight()) - releasedAt.y};
    return r.Contains(p);
}

namespace {
// A small red cross on the item's corner while it shakes: "not here", not "lost".
const Template& RefusedBadge() {
    static const Template badge = [] {
        Template t;
        t.resourcePath = "refused badge";
        t.file = "(built in)";
        t.root = nlohmann::json::parse(R"({"name": "Refused", "rect": {"anchor": [1, 1], "pos": [-12, -12], "size": [80, 80]},
            "components": [{"type": "Image", "sprite": "ui/refused_badge.svg", "raycastTarget": false}]})");
        return t;
    }();
    return badge;
}
}  // namespace

Routine DragDrop::ShakeHead() {
    const int mine = ++shakes;
    Ref<GameObject> badge(Host().Instantiate(RefusedBadge(), &Owner()));
    if (badge) badge->SetName("Refused");
    // Long and wide enough to be seen in any glance at the bar after letting go.
    constexpr float kSeconds = 0.8f;
    for (double t = 0; t < kSeconds && shakes == mine; t += DeltaTime()) {
        // Three swings, the last ones dying away, as a head shakes "no".
        double u = t / kSeconds, reach = u < 0.5 ? 1 : 2 * (1 - u);
        rectTransform->rect.localRotation = static_cast<float>(18 * reach * std::sin(u * 6 * 3.14159265));
        co_await Wait::nextFrame();
    }
    if (shakes == mine) rectTransform->rect.localRotation = 0;
    if (badge) Destroy(badge.Get());
}

}  // namespace qm
