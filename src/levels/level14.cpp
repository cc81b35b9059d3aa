#include "flow/LevelShell.h"
#include "levels/registry.h"

namespace qm {

// Only the shell for now, so the road through the game runs end to end.
class Level14 : public StandardLevel {
public:
    static void Describe(Describer<Level14>& d) {
        DescribeShell(d);
        d.Handler("DogOnClick", &Level14::DogOnClick);
    }
};

void RegisterLevel14(Registry& r) { r.Add<Level14>("Level14"); }

}  // namespace qm
