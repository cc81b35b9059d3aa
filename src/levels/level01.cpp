#include "flow/LevelShell.h"
#include "levels/registry.h"

namespace qm {

// Only the shell for now, so the road through the game runs end to end.
class Level1 : public StandardLevel {
public:
    static void Describe(Describer<Level1>& d) {
        DescribeShell(d);
        d.Handler("DogOnClick", &Level1::DogOnClick);
    }
};

void RegisterLevel1(Registry& r) { r.Add<Level1>("Level1"); }

}  // namespace qm
