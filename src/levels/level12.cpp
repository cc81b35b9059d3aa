#include "flow/LevelShell.h"
#include "levels/registry.h"

namespace qm {

// Only the shell for now, so the road through the game runs end to end.
class Level12 : public StandardLevel {
public:
    static void Describe(Describer<Level12>& d) { DescribeShell(d, {.dogOnClick = true}); }
};

void RegisterLevel12(Registry& r) { r.Add<Level12>("Level12"); }

}  // namespace qm
