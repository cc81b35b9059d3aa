#include "flow/LevelShell.h"
#include "levels/registry.h"

namespace qm {

// Only the shell for now, so the road through the game runs end to end.
class Level8 : public StandardLevel {
public:
    static void Describe(Describer<Level8>& d) { DescribeShell(d, {.dogOnClick = true, .gameOverOnClick = true}); }
};

void RegisterLevel8(Registry& r) { r.Add<Level8>("Level8"); }

}  // namespace qm
