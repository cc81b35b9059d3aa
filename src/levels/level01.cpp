#include "flow/LevelShell.h"
#include "levels/registry.h"

namespace qm {

// The dog hides behind the plant; the plush toy on the shelf is the wrong choice. The room
// itself does the rest, so the controller is only the shell and its two panels.
class Level1 : public StandardLevel {
public:
    static void Describe(Describer<Level1>& d) { DescribeShell(d, {.dogOnClick = true, .gameOverOnClick = true}); }
};

void RegisterLevel1(Registry& r) { r.Add<Level1>("Level1"); }

}  // namespace qm
