/*
 * Fills the one registry it is given by passing it to each subsystem's own function in turn,
 * engine first, levels last.
 */
#include "app/Registries.h"

#include "flow/registry.h"
#include "hints/registry.h"
#include "interaction/registry.h"
#include "levels/registry.h"
#include "engine/registry.h"
#include "services/registry.h"
#include "engine/Registry.h"

namespace qm {

void RegisterAll(Registry& r) {
    RegisterEngine(r);
    RegisterServices(r);
    RegisterFlow(r);
    RegisterInteraction(r);
    RegisterHints(r);
    RegisterLevels(r);
}

}  // namespace qm
