#include "flow/LevelShell.h"
#include "levels/registry.h"

namespace qm {

// Only the shell for now, so the road through the game runs end to end.
class Level7 : public StandardLevel {
public:
    static void Describe(Describer<Level7>& d) {
        DescribeShell(d);
        d.Handler("DogOnClick", &Level7::DogOnClick);
    }
};

void RegisterLevel7(Registry& r) { r.Add<Level7>("Level7"); }

}  // namespace qm
