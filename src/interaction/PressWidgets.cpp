/*
 * Switches scene objects on or off the moment an element is pressed.
 */
#include "interaction/PressWidgets.h"

namespace qm {

void PointerDown::OnPointerDown(PointerEventData&) { GameObject->SetActive(true); }

void DogOnClick::OnPointerDown(PointerEventData&) { Win->SetActive(true); }

void Door::OnPointerDown(PointerEventData&) {
    // No flag is kept; whether DoorClose shows decides the direction.
    if (DoorClose->ActiveInScene()) {
        DoorClose->SetActive(false);
        DoorOpen->SetActive(true);
    } else {
        DoorClose->SetActive(true);
        DoorOpen->SetActive(false);
    }
}

}  // namespace qm
