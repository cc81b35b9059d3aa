#include "flow/StageSelect.h"

#include <algorithm>
#include <string>

#include "flow/Panels.h"
#include "engine/Engine.h"
#include "engine/Ui.h"
#include "services/Settings.h"

namespace qm {

namespace {
constexpr Color32 kUnlocked{255, 255, 255, 255};
constexpr Color32 kLocked{100, 100, 100, 255};
}  // namespace

// Level 1 is always open, whatever a damaged or hand-edited file says.
int ReadMaxLevel(const Settings& prefs) { return std::max(1, prefs.GetInt(kMaxLevelKey, 1)); }

void StageSelect::Describe(Describer<StageSelect>& d) {
    d.Field("Level", &StageSelect::Level).Handler("StartLevel", &StageSelect::StartLevel);
}

// Tinted once; the screen is left before progress can change.
void StageSelect::Start() {
    int maxLevel = ReadMaxLevel(Service<Settings>());
    for (size_t k = 0; k < Level.size(); ++k) {
        auto* image = Level[k]->Get<Image>();
        if (!image) return;  // the rest keep the tint the scene gave them
        image->color = static_cast<int>(k) + 1 <= maxLevel ? kUnlocked : kLocked;
    }
}

void StageSelect::StartLevel(int i) {
    if (ReadMaxLevel(Service<Settings>()) >= i) LoadScene("Level" + std::to_string(i));
}

void LevelGrid::Describe(Describer<LevelGrid>& d) {
    d.Field("Stages", &LevelGrid::Stages)
     .Field("ButtonTemplate", &LevelGrid::ButtonTemplate)
     .Field("Columns", &LevelGrid::Columns)
     .Field("Rows", &LevelGrid::Rows);
}

LevelGrid::Layout LevelGrid::Fit(int levels, int columns, int rows) {
    columns = std::max(1, columns);
    rows = std::max(1, rows);
    auto rowsFor = [&](int c) { return (std::max(levels, 0) + c - 1) / c; };
    if (levels <= static_cast<long long>(columns) * rows) return {columns, rowsFor(columns), 1};
    // More columns leave fewer rows but narrower cells; the largest button is where the two meet.
    Layout best{columns, rowsFor(columns), static_cast<float>(rows) / rowsFor(columns)};
    for (int c = columns + 1; static_cast<float>(columns) / c > best.scale; ++c) {
        float scale = std::min(static_cast<float>(columns) / c, static_cast<float>(rows) / rowsFor(c));
        if (scale > best.scale) best = {c, rowsFor(c), scale};
    }
    return best;
}

// The buttons stand top-aligned and centred across, in reading order, so twenty fill the
// rectangle exactly and fewer take the places the first ones would.
void LevelGrid::Awake() {
    const Template* button = LoadTemplate(ButtonTemplate);
    if (!button) return;  // the loader has said why
    const TypeInfo* select = Host().Types().Find("StageSelect");
    const HandlerInfo* start = select ? select->Handler("StartLevel") : nullptr;
    int levels = LastLevel(Host().Types());
    Layout layout = Fit(levels, Columns, Rows);
    Vec2 area = Owner().Size();
    float cellWidth = area.x / std::max(1, Columns) * layout.scale;
    float cellHeight = area.y / std::max(1, Rows) * layout.scale;
    Stages->Level.clear();
    for (int k = 0; k < levels; ++k) {
        int column = k % layout.columns, row = k / layout.columns;
        Vec3 at{(column - (layout.columns - 1) / 2.f) * cellWidth, area.y / 2 - (row + 0.5f) * cellHeight, 0};
        GameObject* clone = InstantiateUnder(*button, Owner(), at, {layout.scale, layout.scale, 1});
        if (!clone) return;
        int level = k + 1;
        clone->SetName("Level" + std::to_string(level));
        if (GameObject* number = clone->FindChild("Number"))
            if (auto* label = number->Get<Text>()) label->text = std::to_string(level);
        if (auto* press = clone->Get<Button>(); press && start)
            press->onClick.push_back({&Stages->Owner(), select, start, level});
        Stages->Level.emplace_back(clone);
    }
}

void StageMarks::Describe(Describer<StageMarks>& d) { d.Field("Stages", &StageMarks::Stages); }

void StageMarks::Start() {
    if (!Stages) return;
    int maxLevel = ReadMaxLevel(Service<Settings>());
    bool lastSolved = Service<Settings>().GetInt(kLastLevelSolvedKey, 0) == 1;
    int last = LastLevel(Host().Types());
    for (size_t k = 0; k < Stages->Level.size(); ++k) {
        GameObject* button = Stages->Level[k].Get();
        if (!button) continue;
        int level = static_cast<int>(k) + 1;
        bool solved = level < maxLevel || (level == last && lastSolved);
        if (GameObject* lock = button->FindChild("Lock")) lock->SetActive(level > maxLevel);
        if (GameObject* tick = button->FindChild("Solved")) tick->SetActive(solved);
    }
}

}  // namespace qm
