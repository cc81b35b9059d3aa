#include "flow/registry.h"

#include "platform/Registry.h"

namespace qm {

void RegisterFlow(Registry&) {}

}  // namespace qm
