#include "flow/LevelShell.h"
#include "levels/registry.h"

namespace qm {

// Only the shell for now, so the road through the game runs end to end.
class Level20 : public ClassWideLevel<Level20> {
public:
    static void Describe(Describer<Level20>& d) { DescribeShell(d, {.dogOnClick = true}); }
};

void RegisterLevel20(Registry& r) { r.Add<Level20>("Level20"); }

}  // namespace qm
