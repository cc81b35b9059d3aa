#include "flow/LevelShell.h"
#include "levels/registry.h"

namespace qm {

// Only the shell for now, so the road through the game runs end to end.
class Level18 : public ClassWideLevel<Level18> {
public:
    static void Describe(Describer<Level18>& d) { DescribeShell(d, {.dogOnClick = true}); }
};

void RegisterLevel18(Registry& r) { r.Add<Level18>("Level18"); }

}  // namespace qm
