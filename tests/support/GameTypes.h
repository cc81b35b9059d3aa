#pragma once
#include "flow/registry.h"
#include "hints/registry.h"
#include "interaction/registry.h"
#include "levels/registry.h"
#include "engine/registry.h"
#include "services/registry.h"
#include "support/Harness.h"

namespace qm::test {

// Every type a room's scene may name: the engine's, the game layers' and the levels'. For the
// suites that play real rooms; a layer's own suite registers that layer alone.
inline void RegisterGame(Registry& r) {
    RegisterEngine(r);
    RegisterServices(r);
    RegisterFlow(r);
    RegisterInteraction(r);
    RegisterHints(r);
    RegisterLevels(r);
}

}  // namespace qm::test
