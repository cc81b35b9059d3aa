#include "flow/LevelShell.h"
#include "levels/registry.h"

namespace qm {

// Only the shell for now, so the road through the game runs end to end.
class Level10 : public StandardLevel {
public:
    static void Describe(Describer<Level10>& d) { DescribeShell(d, {.dogOnClick = true, .gameOverOnClick = true}); }
};

void RegisterLevel10(Registry& r) { r.Add<Level10>("Level10"); }

}  // namespace qm
