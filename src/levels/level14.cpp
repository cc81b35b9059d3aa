#include "flow/LevelShell.h"
#include "levels/registry.h"

namespace qm {

// Four dogs in the park and only one is the player's: just its button is bound to the win.
// The level cannot be lost, so there is no game-over handler.
class Level14 : public StandardLevel {
public:
    static void Describe(Describer<Level14>& d) { DescribeShell(d, {.dogOnClick = true}); }
};

void RegisterLevel14(Registry& r) { r.Add<Level14>("Level14"); }

}  // namespace qm
