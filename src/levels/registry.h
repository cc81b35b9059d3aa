#pragma once

namespace qm {
class Registry;

// The rooms, in order: Level1 up to the last registered here is every room the game has (the
// stage select and the win panel count them from the registered classes).
void RegisterLevels(Registry& registry);

// One per level file.
void RegisterLevel1(Registry&);
void RegisterLevel2(Registry&);
void RegisterLevel3(Registry&);
void RegisterLevel4(Registry&);
void RegisterLevel5(Registry&);
void RegisterLevel6(Registry&);
void RegisterLevel7(Registry&);
void RegisterLevel8(Registry&);
void RegisterLevel9(Registry&);
void RegisterLevel10(Registry&);
void RegisterLevel11(Registry&);
void RegisterLevel12(Registry&);
void RegisterLevel13(Registry&);
void RegisterLevel14(Registry&);
void RegisterLevel15(Registry&);
void RegisterLevel16(Registry&);
void RegisterLevel17(Registry&);
void RegisterLevel18(Registry&);
void RegisterLevel19(Registry&);
void RegisterLevel20(Registry&);
}  // namespace qm
