#pragma once
#include "engine/Component.h"
#include "engine/Registry.h"

namespace qm {

// The got-an-item popup. It never closes itself; its Dismiss layer does.
class GotAnItem : public Component {
public:
    Ref<GameObject> Items;  // set in the template; its children are hidden whenever the popup shows

    static void Describe(Describer<GotAnItem>& d) { d.Field("Items", &GotAnItem::Items); }
    void OnEnable() override;
};

// A full-screen tap layer that closes Popup. The pick-up adds the enlarged item after the
// layer, so the layer moves in front of it on its first frame: otherwise the item would claim
// the press as a drag handle, and a player tapping the item would find the popup stuck.
class Dismiss : public Component {
public:
    Ref<GameObject> Popup;

    static void Describe(Describer<Dismiss>& d) {
        d.Field("Popup", &Dismiss::Popup).Handler("Close", &Dismiss::Close);
    }
    void Start() override;
    // Dragging an item out of the bar means the player has read the popup.
    void Update() override;
    void Close();
};

}  // namespace qm
