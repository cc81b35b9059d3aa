#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "engine/Component.h"
#include "engine/Registry.h"

namespace qm {

// The level number in a level scene's name: "Level7" -> 7. Names that do not start with
// "Level" have none; "Level" followed by anything that is not a number counts as level 0.
std::optional<int> LevelNumber(std::string_view sceneName);

// The last level: the highest N with "Level1" ... "LevelN" all registered as classes, so the
// level registry alone says how many rooms there are.
int LastLevel(const Registry& types);

// The win panel: its next button unlocks and opens the next level.
class Win : public Component {
public:
    static void Describe(Describer<Win>& d);

    void ButtonNextOnClick();
    // Raises progress to level i, never lowers it; written through to storage at once.
    void SetMaxLevel(int i);
};

// The win panel's message: after the last room there is no next room to promise.
class WinMessage : public Component {
public:
    std::string LastLevelText;

    static void Describe(Describer<WinMessage>& d) { d.Field("LastLevelText", &WinMessage::LastLevelText); }
    void OnEnable() override;
};

// The game-over panel: its retry button plays the level again from the start.
class GameOver : public Component {
public:
    static void Describe(Describer<GameOver>& d);

    void ButtonRetryOnClick();
};

}  // namespace qm
