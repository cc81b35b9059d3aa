#include "flow/LevelShell.h"
#include "levels/registry.h"

namespace qm {

// Only the shell for now, so the road through the game runs end to end.
class Level9 : public StandardLevel {
public:
    static void Describe(Describer<Level9>& d) { DescribeShell(d, {.dogOnClick = true, .gameOverOnClick = true}); }
};

void RegisterLevel9(Registry& r) { r.Add<Level9>("Level9"); }

}  // namespace qm
