#include "flow/LevelShell.h"
#include "levels/registry.h"

namespace qm {

// Only the shell for now, so the road through the game runs end to end.
class Level13 : public ClassWideLevel<Level13> {
public:
    static void Describe(Describer<Level13>& d) { DescribeShell(d, {.dogOnClick = true}); }
};

void RegisterLevel13(Registry& r) { r.Add<Level13>("Level13"); }

}  // namespace qm
