#include "flow/LevelShell.h"
#include "levels/registry.h"

namespace qm {

// Only the shell for now. The win will come from the level's own dog, not from a button.
class Level7 : public StandardLevel {
public:
    static void Describe(Describer<Level7>& d) { DescribeShell(d); }
};

void RegisterLevel7(Registry& r) { r.Add<Level7>("Level7"); }

}  // namespace qm
