#include "flow/LevelShell.h"
#include "levels/registry.h"

namespace qm {

// Only the shell for now, so the road through the game runs end to end.
class Level11 : public StandardLevel {
public:
    static void Describe(Describer<Level11>& d) { DescribeShell(d, {.dogOnClick = true}); }
};

void RegisterLevel11(Registry& r) { r.Add<Level11>("Level11"); }

}  // namespace qm
