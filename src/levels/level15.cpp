#include "flow/LevelShell.h"
#include "levels/registry.h"

namespace qm {

// Only the shell for now. The real DogOnClick adds its conditions when the room is built.
class Level15 : public StandardLevel {
public:
    static void Describe(Describer<Level15>& d) { DescribeShell(d, {.dogOnClick = true, .gameOverOnClick = true}); }
};

void RegisterLevel15(Registry& r) { r.Add<Level15>("Level15"); }

}  // namespace qm
