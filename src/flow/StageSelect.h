#pragma once
#include <string>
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

// Lays the stage select's buttons out on its object's rectangle: one clone of the ButtonTemplate
// per registered level, named "Level" and its number, showing the number and bound to
// StageSelect.StartLevel with it, and fills Stages.Level with them in level order. Columns x Rows
// buttons fill the rectangle at the template's own size; more levels shrink the buttons and add
// columns as far as keeps them largest. Built in Awake, so every Start sees the full list.
class LevelGrid : public Component {
public:
    Ref<StageSelect> Stages;
    std::string ButtonTemplate;
    int Columns = 4;
    int Rows = 5;

    // Where the buttons go, in cells of the rectangle.
    struct Layout {
        int columns = 0, rows = 0;
        float scale = 1;  // of a button, and of the cell it stands in
    };
    static Layout Fit(int levels, int columns, int rows);

    static void Describe(Describer<LevelGrid>& d);
    void Awake() override;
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
