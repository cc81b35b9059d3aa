/*
 * Turns the active scene's name into a level number and compares it with the count of registered
 * level classes to decide where a win leads. The next button and the last-room message both rest
 * on LevelNumber and LastLevel, while progress is read from and written to Settings.
 */
#include "flow/Panels.h"

#include <charconv>
#include <string>

#include "flow/StageSelect.h"
#include "engine/Engine.h"
#include "engine/Ui.h"
#include "services/Settings.h"

namespace qm {

std::optional<int> LevelNumber(std::string_view sceneName) {
    constexpr std::string_view prefix = "Level";
    if (!sceneName.starts_with(prefix)) return std::nullopt;
    std::string_view rest = sceneName.substr(prefix.size());
    int n = 0;
    auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), n);
    // The whole remainder has to parse: "Level7b" stops at the b and gives 0, as do "Level" alone
    // and a number too large for int.
    if (error != std::errc() || end != rest.data() + rest.size()) return 0;
    return n;
}

int LastLevel(const Registry& types) {
    // Counting stops at the first gap: with Level1, Level2 and Level4 registered the result is 2.
    int n = 0;
    while (types.Find("Level" + std::to_string(n + 1))) ++n;
    return n;
}

void Win::Describe(Describer<Win>& d) {
    d.Handler("ButtonNextOnClick", &Win::ButtonNextOnClick);
}

void Win::ButtonNextOnClick() {
    std::optional<int> n = LevelNumber(ActiveSceneName());
    if (!n) return;
    if (*n < LastLevel(Host().Types())) {
        // Progress is on disk before the next scene is asked for, never after.
        SetMaxLevel(*n + 1);
        LoadScene("Level" + std::to_string(*n + 1));
    } else {
        if (Service<Settings>().GetInt(kLastLevelSolvedKey, 0) != 1) {
            Service<Settings>().SetInt(kLastLevelSolvedKey, 1);
            Service<Settings>().Save();
        }
        LoadScene("Menu");
    }
}

void Win::SetMaxLevel(int i) {
    // Replaying level 3 with progress at 7 asks for 4, so nothing is written.
    if (ReadMaxLevel(Service<Settings>()) >= i) return;
    Service<Settings>().SetInt(kMaxLevelKey, i);
    Service<Settings>().Save();
}

void WinMessage::OnEnable() {
    std::optional<int> n = LevelNumber(ActiveSceneName());
    if (n && *n >= LastLevel(Host().Types())) Require(Owner().Get<Text>()).text = LastLevelText;
}

void GameOver::Describe(Describer<GameOver>& d) {
    d.Handler("ButtonRetryOnClick", &GameOver::ButtonRetryOnClick);
}

void GameOver::ButtonRetryOnClick() { LoadScene(ActiveSceneName()); }

}  // namespace qm
