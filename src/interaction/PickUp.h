#pragma once
#include <string>

#include "engine/Component.h"

namespace qm {

// What a level runs when the player taps something that can be picked up: a popup announces
// the item with an enlarged copy of it, and the item "Item" + itemWord joins the inventory bar
// in the next free slot. It neither hides what was tapped nor checks for an item already held.
// A missing template or field ends it at the step that needs it; earlier steps stay done.
void PickUp(Component& by, const std::string& itemWord, const Ref<GameObject>& mainCanvas,
            const Ref<GameObject>& inventory);

}  // namespace qm
