/*
 * Hides the popup's items when it shows, and destroys the popup on Close or once something outside
 * it is dragged.
 */
#include "interaction/GotAnItem.h"

#include "engine/Engine.h"

namespace qm {

void GotAnItem::OnEnable() {
    if (!Items) return;
    // References are gathered first, so a child list changed during SetActive cannot upset the
    // loop.
    std::vector<Ref<GameObject>> children;
    for (auto& child : Items->Children()) children.emplace_back(child.get());
    for (auto& child : children)
        if (child) child->SetActive(false);
}

void Dismiss::Start() {
    if (GameObject* parent = Owner().Parent()) Owner().SetSiblingIndex(parent->ChildCount() - 1);
}

void Dismiss::Update() {
    GameObject* dragged = Host().DraggedObject();
    if (dragged && Popup && !Popup->IsAncestorOf(dragged)) Close();
}

void Dismiss::Close() { Destroy(&*Popup); }

}  // namespace qm
