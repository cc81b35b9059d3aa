#include "flow/LevelShell.h"
#include "levels/registry.h"

namespace qm {

// Only the shell for now, so the road through the game runs end to end.
class Level19 : public ClassWideLevel<Level19> {
public:
    static void Describe(Describer<Level19>& d) { DescribeShell(d, {.dogOnClick = true, .gameOverOnClick = true}); }
};

void RegisterLevel19(Registry& r) { r.Add<Level19>("Level19"); }

}  // namespace qm
