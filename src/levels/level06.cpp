#include "flow/LevelShell.h"
#include "levels/registry.h"

namespace qm {

// Only the shell for now, so the road through the game runs end to end.
class Level6 : public StandardLevel {
public:
    static void Describe(Describer<Level6>& d) { DescribeShell(d, {.dogOnClick = true, .gameOverOnClick = true}); }
};

void RegisterLevel6(Registry& r) { r.Add<Level6>("Level6"); }

}  // namespace qm
