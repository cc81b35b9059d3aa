#include "interaction/registry.h"

#include "platform/Registry.h"

namespace qm {

void RegisterInteraction(Registry&) {}

}  // namespace qm
