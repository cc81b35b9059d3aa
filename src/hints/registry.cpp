#include "hints/registry.h"

#include "platform/Registry.h"

namespace qm {

void RegisterHints(Registry&) {}

}  // namespace qm
