#include "flow/LevelShell.h"
#include "levels/registry.h"

namespace qm {

// Only the shell for now, so the road through the game runs end to end.
class Level17 : public StandardLevel {
public:
    static void Describe(Describer<Level17>& d) { DescribeShell(d, {.dogOnClick = true, .gameOverOnClick = true}); }
};

void RegisterLevel17(Registry& r) { r.Add<Level17>("Level17"); }

}  // namespace qm
