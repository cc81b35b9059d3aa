/*
 * Fills a registry by calling the function of each level in turn, from 1 to 20; a new level needs
 * its own call here to be included.
 */
#include "levels/registry.h"

namespace qm {

void RegisterLevels(Registry& r) {
    RegisterLevel1(r);
    RegisterLevel2(r);
    RegisterLevel3(r);
    RegisterLevel4(r);
    RegisterLevel5(r);
    RegisterLevel6(r);
    RegisterLevel7(r);
    RegisterLevel8(r);
    RegisterLevel9(r);
    RegisterLevel10(r);
    RegisterLevel11(r);
    RegisterLevel12(r);
    RegisterLevel13(r);
    RegisterLevel14(r);
    RegisterLevel15(r);
    RegisterLevel16(r);
    RegisterLevel17(r);
    RegisterLevel18(r);
    RegisterLevel19(r);
    RegisterLevel20(r);
}

}  // namespace qm
