#include "interaction/GotAnItem.h"

namespace qm {

void GotAnItem::OnEnable() {
    if (!Items) return;
    std::vector<Ref<GameObject>> children;
    for (auto& child : Items->Children()) children.emplace_back(child.get());
    for (auto& child : children)
        if (child) child->SetActive(false);
}

void Dismiss::Start() {
    if (GameObject* parent = Owner().Parent()) Owner().SetSiblingIndex(parent->ChildCount() - 1);
}

void Dismiss::Close() { Destroy(&*Popup); }

}  // namespace qm
