/*
 * Fills the registry it is given by calling the platform's registration function, then each game
 * module's in turn.
 */
#include "app/Registries.h"

#include "flow/registry.h"
#include "hints/registry.h"
#include "interaction/registry.h"
#include "levels/registry.h"
#include "platform/PlatformRegistry.h"
#include "platform/Registry.h"

namespace qm {

void RegisterAll(Registry& r) {
    RegisterPlatform(r);
    RegisterFlow(r);
    RegisterInteraction(r);
    RegisterHints(r);
    RegisterLevels(r);
}

}  // namespace qm
