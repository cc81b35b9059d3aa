// The road through the game, where play scripts reach it badly: odd scene names on the win
// panel's next button, progress hitting the disk before the next scene, and the level shell's
// build order and where it stops.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "flow/LevelShell.h"
#include "flow/Panels.h"
#include "flow/StageSelect.h"
#include "flow/registry.h"
#include "engine/registry.h"
#include "services/registry.h"
#include "engine/Ui.h"
#include "support/Harness.h"
#include "services/Settings.h"

namespace qm {
namespace {

using Files = std::map<std::string, std::string>;  // path under assets/ -> text; empty text: no file

// A level controller whose start-up additions can be seen.
class ProbeLevel : public StandardLevel {
public:
    bool afterShell = false;
    static void Describe(Describer<ProbeLevel>& d) { DescribeShell(d, {.dogOnClick = true, .gameOverOnClick = true}); }

protected:
    void AfterShell() override { afterShell = true; }
};

// Stands in for the controller of level N + 1: the flow counts the rooms by their classes.
template <int N>
class StandInLevel : public Component {
public:
    static void Describe(Describer<StandInLevel>&) {}
};
template <int... N>
void RegisterStandInLevels(Registry& r, std::integer_sequence<int, N...>) {
    (r.Add<StandInLevel<N>>("Level" + std::to_string(N + 1)), ...);
}

// A game of the flow's own types and twenty stand-in levels, on its own throw-away assets and
// data folders.
class TempGame : public test::Harness {
public:
    TempGame(const Files& files, const std::string& firstScene, const std::function<void(Engine&)>& beforeBoot = {}) {
        for (auto& [path, text] : files)
            if (!text.empty()) Write(path, text);
        RegisterEngine(registry);
        RegisterServices(registry);
        RegisterFlow(registry);
        RegisterStandInLevels(registry, std::make_integer_sequence<int, 20>{});
        registry.Add<ProbeLevel>("ProbeLevel");
        Boot(firstScene, {.beforeBoot = beforeBoot});
    }

    Engine& operator*() { return *engine; }
    Engine* operator->() { return engine.get(); }
};

const char* kPanelScene = R"({"objects": [{"name": "Panel", "components": [{"type": "Win"}]}]})";

// --- the next button and progress ---

struct NextCase {
    const char* scene;
    std::optional<int> maxLevelBefore;  // nullopt: never stored
    const char* sceneAfter;
    std::optional<int> maxLevelAfter;   // as read back from storage
    std::optional<int> lastSolvedAfter = std::nullopt;
};
void PrintTo(const NextCase& c, std::ostream* os) { *os << c.scene; }

class NextButton : public testing::TestWithParam<NextCase> {};

TEST_P(NextButton, UnlocksOnDiskThenLoads) {
    const NextCase& c = GetParam();
    Files files;
    for (const char* name : {"Level", "LevelX", "Lev", "Level1", "Level2", "Level5", "Level6", "Level19",
                             "Level20", "Menu"})
        files[std::string("scenes/") + name + ".json"] = kPanelScene;
    TempGame game(files, c.scene, [&](Engine& e) {
        if (c.maxLevelBefore) {
            e.Service<Settings>().SetInt("MaxLevel", *c.maxLevelBefore);
            e.Service<Settings>().Save();
        }
    });
    ASSERT_EQ(game->ActiveSceneName(), c.scene);

    game.First<Win>()->ButtonNextOnClick();
    // The load is still pending here: what storage holds now is what a crash would keep.
    EXPECT_EQ(game.Stored("MaxLevel"), c.maxLevelAfter);
    EXPECT_EQ(game.Stored("LastLevelSolved"), c.lastSolvedAfter);
    game->Frame(1 / 60.);
    EXPECT_EQ(game->ActiveSceneName(), c.sceneAfter);
}

INSTANTIATE_TEST_SUITE_P(Road, NextButton, testing::Values(
    NextCase{"Level1", std::nullopt, "Level2", 2},
    NextCase{"Level5", 12, "Level6", 12},
    NextCase{"Level19", 3, "Level20", 20},
    NextCase{"Level20", std::nullopt, "Menu", std::nullopt, 1},  // the last level unlocks nothing; its own key marks it won
    NextCase{"Level", std::nullopt, "Level1", std::nullopt},  // no number counts as level 0
    NextCase{"LevelX", 4, "Level1", 4},
    NextCase{"Lev", std::nullopt, "Lev", std::nullopt}));     // not a level: nothing happens

TEST(LevelNumber, ReadsTheWholeRestOrCountsAsZero) {
    EXPECT_EQ(LevelNumber("Level7"), 7);
    EXPECT_EQ(LevelNumber("Level"), 0);
    EXPECT_EQ(LevelNumber("Level7b"), 0);
    EXPECT_EQ(LevelNumber("Level99999999999"), 0);  // too big to be a level
    EXPECT_EQ(LevelNumber("Menu"), std::nullopt);
    EXPECT_EQ(LevelNumber("level7"), std::nullopt);
}

// The last level is the end of the unbroken run of registered level classes.
TEST(LastLevel, IsTheEndOfTheRegisteredRun) {
    Registry game;
    RegisterStandInLevels(game, std::make_integer_sequence<int, 20>{});
    EXPECT_EQ(LastLevel(game), 20);
    Registry gap;
    for (const char* name : {"Level1", "Level2", "Level4"}) gap.Add<Win>(name);
    EXPECT_EQ(LastLevel(gap), 2);
    EXPECT_EQ(LastLevel(Registry{}), 0);
}

struct RaiseCase {
    std::optional<int> inMemory;  // what the store holds, not yet on disk
    int raiseTo;
    std::optional<int> onDisk;    // nullopt: nothing was written
};
void PrintTo(const RaiseCase& c, std::ostream* os) {
    *os << "from " << (c.inMemory ? std::to_string(*c.inMemory) : "none") << " to " << c.raiseTo;
}

class SetMaxLevel : public testing::TestWithParam<RaiseCase> {};

TEST_P(SetMaxLevel, OnlyRaisesAndFlushesAtOnce) {
    const RaiseCase& c = GetParam();
    TempGame game({{"scenes/Level1.json", kPanelScene}}, "Level1");
    if (c.inMemory) game->Service<Settings>().SetInt("MaxLevel", *c.inMemory);
    game.First<Win>()->SetMaxLevel(c.raiseTo);
    EXPECT_EQ(game.Stored("MaxLevel"), c.onDisk);
}

INSTANTIATE_TEST_SUITE_P(Road, SetMaxLevel, testing::Values(
    RaiseCase{std::nullopt, 1, std::nullopt},  // 1 is the default: not above it, so no write
    RaiseCase{std::nullopt, 2, 2},
    RaiseCase{5, 3, std::nullopt},             // replaying an earlier level never lowers progress
    RaiseCase{5, 5, std::nullopt},
    RaiseCase{5, 6, 6}));

TEST(StageSelect, AnElementWithoutAnImageEndsTheTinting) {
    TempGame game({{"scenes/Menu.json", R"({"objects": [
        {"name": "B1", "components": [{"type": "Image", "color": [10, 20, 30]}]},
        {"name": "B2"},
        {"name": "B3", "components": [{"type": "Image", "color": [10, 20, 30]}]},
        {"name": "Select", "components": [{"type": "StageSelect", "Level": ["B1", "B2", "B3"]}]}]})"}},
                  "Menu");
    EXPECT_EQ(game->Find("B1")->Get<Image>()->color, (Color32{255, 255, 255, 255}));
    EXPECT_EQ(game->Find("B3")->Get<Image>()->color, (Color32{10, 20, 30, 255}));
}

// --- the level shell ---

const char* kLevelScene = R"({"objects": [
    {"name": "MainCanvas", "rect": {"stretch": true}, "components": [{"type": "Canvas"}],
     "children": [{"name": "Room", "rect": {"stretch": true}}]},
    {"name": "Level", "components": [{"type": "ProbeLevel"}]}]})";

Files ShellFiles() {
    return {{"scenes/Probe.json", kLevelScene},
            {"Prefabs/Inventory.json", R"({"name": "Bar", "rect": {"size": [1080, 200]}})"},
            {"Prefabs/Win.json", R"({"name": "WinPanel", "components": [{"type": "Win"}]})"},
            {"Prefabs/GameOver.json", R"({"name": "GameOverPanel", "components": [{"type": "GameOver"}]})"},
            {"Prefabs/Menu.json", R"({"name": "MenuButton"})"}};
}

TEST(LevelShell, AppendsTheFourOverlaysInOrder) {
    TempGame game(ShellFiles(), "Probe");
    GameObject* canvas = game->Find("MainCanvas");
    ASSERT_EQ(canvas->ChildCount(), 5);
    GameObject* inventory = canvas->Child(1);
    GameObject* win = canvas->Child(2);
    GameObject* gameOver = canvas->Child(3);
    GameObject* menu = canvas->Child(4);

    EXPECT_EQ(inventory->Name(), "Inventory");
    EXPECT_EQ(game->Find("Inventory"), inventory);
    EXPECT_EQ(inventory->LocalPosition(), (Vec3{0, -860, 0}));
    EXPECT_TRUE(inventory->ActiveInScene());
    EXPECT_TRUE(win->Get<Win>() && !win->ActiveSelf());
    EXPECT_TRUE(gameOver->Get<GameOver>() && !gameOver->ActiveSelf());
    EXPECT_TRUE(menu->ActiveInScene());
    EXPECT_EQ(menu->LocalPosition(), (Vec3{0, 0, 0}));
    EXPECT_EQ(game.ObjectField("ProbeLevel", "ButtonMenu"), menu);
    EXPECT_EQ(game.ObjectField("ProbeLevel", "Inventory"), inventory);
    EXPECT_TRUE(game.First<ProbeLevel>()->afterShell);

    game.Call("ProbeLevel", "DogOnClick");
    EXPECT_TRUE(win->ActiveInScene());
    EXPECT_FALSE(gameOver->ActiveSelf());
    game.Call("ProbeLevel", "GameOverOnClick");
    EXPECT_TRUE(gameOver->ActiveInScene());
}

struct BrokenShell {
    const char* file;  // under assets/
    const char* text;  // empty: the file is missing
    int built;         // how many of the four overlays stand afterwards
};
void PrintTo(const BrokenShell& c, std::ostream* os) { *os << c.file << (*c.text ? " broken" : " missing"); }

class ShellStops : public testing::TestWithParam<BrokenShell> {};

TEST_P(ShellStops, AtTheFailedStepKeepingWhatWasBuilt) {
    const BrokenShell& c = GetParam();
    Files files = ShellFiles();
    files[c.file] = c.text;
    TempGame game(files, "Probe");

    const char* fields[] = {"Inventory", "Win", "GameOver", "ButtonMenu"};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(game.ObjectField("ProbeLevel", fields[i]) != nullptr, i < c.built) << fields[i];
    EXPECT_FALSE(game.First<ProbeLevel>()->afterShell);
    if (GameObject* canvas = game->Find("MainCanvas")) {
        EXPECT_EQ(canvas->ChildCount(), 1 + c.built);
    }

    // With a panel missing, its handler just ends; the game goes on.
    game.Call("ProbeLevel", "DogOnClick");
    game.Call("ProbeLevel", "GameOverOnClick");
    game->Frame(1 / 60.);
    EXPECT_EQ(game->ActiveSceneName(), "Probe");
}

INSTANTIATE_TEST_SUITE_P(Road, ShellStops, testing::Values(
    BrokenShell{"scenes/Probe.json", R"({"objects": [
        {"name": "Canvas", "components": [{"type": "Canvas"}]},
        {"name": "Level", "components": [{"type": "ProbeLevel"}]}]})", 0},
    BrokenShell{"Prefabs/Inventory.json", "", 0},
    BrokenShell{"Prefabs/Win.json", "", 1},
    BrokenShell{"Prefabs/Win.json", "[1, 2]", 1},  // not an object tree
    BrokenShell{"Prefabs/GameOver.json", "", 2},
    BrokenShell{"Prefabs/Menu.json", "", 3}));

}  // namespace
}  // namespace qm
