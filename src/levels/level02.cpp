#include "flow/LevelShell.h"
#include "levels/registry.h"

namespace qm {

// Only the shell for now, so the road through the game runs end to end.
class Level2 : public StandardLevel {
public:
    static void Describe(Describer<Level2>& d) {
        DescribeShell(d);
        d.Handler("DogOnClick", &Level2::DogOnClick);
    }
};

void RegisterLevel2(Registry& r) { r.Add<Level2>("Level2"); }

}  // namespace qm
