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
