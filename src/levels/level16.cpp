#include "flow/LevelShell.h"
#include "levels/registry.h"

namespace qm {

// Only the shell for now, so the road through the game runs end to end.
class Level16 : public StandardLevel {
public:
    static void Describe(Describer<Level16>& d) { DescribeShell(d, {.dogOnClick = true}); }
};

void RegisterLevel16(Registry& r) { r.Add<Level16>("Level16"); }

}  // namespace qm
