#include "flow/LevelShell.h"
#include "levels/registry.h"

namespace qm {

// Only the shell for now, so the road through the game runs end to end.
class Level4 : public StandardLevel {
public:
    static void Describe(Describer<Level4>& d) { DescribeShell(d, {.dogOnClick = true, .gameOverOnClick = true}); }
};

void RegisterLevel4(Registry& r) { r.Add<Level4>("Level4"); }

}  // namespace qm
