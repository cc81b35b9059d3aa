#include "flow/LevelShell.h"
#include "levels/registry.h"

namespace qm {

// Only the shell for now, so the road through the game runs end to end.
class Level15 : public StandardLevel {
public:
    static void Describe(Describer<Level15>& d) {
        DescribeShell(d);
        d.Handler("DogOnClick", &Level15::DogOnClick);
    }
};

void RegisterLevel15(Registry& r) { r.Add<Level15>("Level15"); }

}  // namespace qm
