#include "flow/LevelShell.h"
#include "levels/registry.h"

namespace qm {

// Only the shell for now, so the road through the game runs end to end.
class Level5 : public StandardLevel {
public:
    static void Describe(Describer<Level5>& d) { DescribeShell(d, {.dogOnClick = true, .gameOverOnClick = true}); }
};

void RegisterLevel5(Registry& r) { r.Add<Level5>("Level5"); }

}  // namespace qm
