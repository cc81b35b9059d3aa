/*
 * Registers the hint components under the names "Hint" and "Admob".
 */
#include "hints/registry.h"

#include "hints/Admob.h"
#include "hints/Hint.h"
#include "engine/Registry.h"

namespace qm {

void RegisterHints(Registry& r) {
    r.Add<Hint>("Hint");
    r.Add<Admob>("Admob");
}

}  // namespace qm
