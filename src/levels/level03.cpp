#include "flow/LevelShell.h"
#include "levels/registry.h"

namespace qm {

// Only the shell for now, so the road through the game runs end to end.
class Level3 : public StandardLevel {
public:
    static void Describe(Describer<Level3>& d) { DescribeShell(d, {.dogOnClick = true, .gameOverOnClick = true}); }
};

void RegisterLevel3(Registry& r) { r.Add<Level3>("Level3"); }

}  // namespace qm
