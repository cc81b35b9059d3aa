#include "services/registry.h"

#include "engine/Registry.h"
#include "services/ShareSheet.h"

namespace qm {

void RegisterServices(Registry& r) {
    r.Add<ShareSheetPanel>("ShareSheetPanel");  // the share overlay's buttons
}

}  // namespace qm
