#pragma once
#include "engine/Component.h"
#include "engine/Registry.h"
#include "interaction/KeyPlay.h"

namespace qm {

// The three act on the press itself: no release is needed, on this element or any other.

// Shows one object when its element is pressed.
class PointerDown : public Component, public IPointerDown {
public:
    Ref<qm::GameObject> GameObject;  // the object to show

    static void Describe(Describer<PointerDown>& d) { d.Field("GameObject", &PointerDown::GameObject); }
    void OnPointerDown(PointerEventData&) override;
};

// A dog that is found by touching it: shows its win panel, chosen in the scene.
class DogOnClick : public Component, public IPointerDown {
public:
    Ref<qm::GameObject> Win;

    static void Describe(Describer<DogOnClick>& d) { d.Field("Win", &DogOnClick::Win); }
    void OnPointerDown(PointerEventData&) override;
};

// A door that opens and closes on each press. It claims drags too, so a drag that starts on the
// door moves neither a page strip nor anything else around it. Its element must stay pressable
// while DoorOpen shows, or the door could not be closed again.
class Door : public Component, public IPointerDown, public IBeginDrag, public IDrag, public IEndDrag, public IKeyPlay {
public:
    Ref<qm::GameObject> DoorClose;
    Ref<qm::GameObject> DoorOpen;

    static void Describe(Describer<Door>& d) {
        d.Field("DoorClose", &Door::DoorClose).Field("DoorOpen", &Door::DoorOpen);
    }
    void OnPointerDown(PointerEventData&) override;
    void OnBeginDrag(PointerEventData&) override {}
    void OnDrag(PointerEventData&) override {}
    void OnEndDrag(PointerEventData&) override {}
    // Its drag only keeps the strip from taking the finger: by keys it is tapped, not held.
    Enter OnEnter() const override { return Enter::Tap; }
};

}  // namespace qm
