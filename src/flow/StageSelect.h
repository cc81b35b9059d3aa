#pragma once
#include <vector>

#include "platform/Component.h"
#include "platform/Registry.h"

namespace qm {

class Settings;

// Progress is one stored integer, "MaxLevel": the highest level the player may open. Absent
// reads as 1, so level 1 is always open. Only Win::SetMaxLevel writes it, and only upward.
inline constexpr const char* kMaxLevelKey = "MaxLevel";
int ReadMaxLevel(const Settings& prefs);

// The stage select: one button per level, darkened while its level is locked.
class StageSelect : public Component {
public:
    std::vector<Ref<GameObject>> Level;  // element k is the button of level k + 1

    static void Describe(Describer<StageSelect>& d);

    void Start() override;
    void StartLevel(int i);
};

}  // namespace qm
