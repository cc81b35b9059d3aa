#pragma once
#include "engine/Component.h"
#include "engine/Registry.h"

namespace qm {

// Marks the inventory bar template; the bar's behaviour lives in LayOutInventory.
class Inventory : public Component {
public:
    static void Describe(Describer<Inventory>&) {}
};

}  // namespace qm
