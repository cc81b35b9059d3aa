#pragma once
#include "platform/Component.h"
#include "platform/Registry.h"

namespace qm {

// Marks the inventory bar template; the bar's behaviour lives in LayOutInventory.
class Inventory : public Component {
public:
    static void Describe(Describer<Inventory>&) {}
};

}  // namespace qm
