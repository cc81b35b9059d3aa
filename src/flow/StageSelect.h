#pragma once
#include <vector>

#include "engine/Component.h"
#include "engine/Registry.h"

namespace qm {

class Settings;

// Progress is one stored integer, "MaxLevel": the highest level the player may open. Absent
// reads as 1, so level 1 is always open. Only Win::SetMaxLevel writes it, and only upward.
inline constexpr const char* kMaxLevelKey = "MaxLevel";
int ReadMaxLevel(const Settings& prefs);
// Winning the last level opens nothing, so "MaxLevel" cannot tell that it was won: this key,
// set to 1 by the last win panel's next button, does.
inline constexpr const char* kLastLevelSolvedKey = "LastLevelSolved";

// The stage select: one button per level, darkened while its level is locked.
class StageSelect : public Component {
public:
    std::vector<Ref<GameObject>> Level;  // element k is the button of level k + 1

    static void Describe(Describer<StageSelect>& d);

    void Start() override;
    void StartLevel(int i);
};

// Beside the tints, marks that read without telling two shades apart: each level button's child
// "Lock" shows while the level is locked, its child "Solved" once the level has been won (the
// next one is open, or the last level's key is set). A button without them is left alone.
class StageMarks : public Component {
public:
    Ref<StageSelect> Stages;

    static void Describe(Describer<StageMarks>& d);
    void Start() override;
};

}  // namespace qm
