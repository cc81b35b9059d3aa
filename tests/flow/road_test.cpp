// The road through the game, where play scripts reach it badly: odd scene names on the win
// panel's next button, progress hitting the disk before the next scene, and the level shell's
// build order and where it stops.

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>

#include <stdlib.h>

#include <gtest/gtest.h>

#include "app/Registries.h"
#include "flow/LevelShell.h"
#include "flow/Panels.h"
#include "flow/StageSelect.h"
#include "platform/Engine.h"
#include "platform/Registry.h"
#include "platform/Ui.h"
#include "support/TempFolder.h"

namespace qm {
namespace {

namespace fs = std::filesystem;
using Files = std::map<std::string, std::string>;  // path under assets/ -> text; empty text: no file

// A level controller whose start-up additions can be seen.
class ProbeLevel : public StandardLevel {
public:
    bool afterShell = false;
    static void Describe(Describer<ProbeLevel>& d) { DescribeShell(d, {.dogOnClick = true, .gameOverOnClick = true}); }

protected:
    void AfterShell() override { afterShell = true; }
};

// A game on its own throw-away assets and data folders.
class TempGame {
public:
    TempGame(const Files& files, const std::string& firstScene,
             const std::function<void(Engine&)>& beforeBoot = {}, const char* assetsDir = nullptr) {
        for (auto& [path, text] : files)
            if (!text.empty()) folder.Write(path, text);
        RegisterAll(registry);
        registry.Add<ProbeLevel>("ProbeLevel");
        engine = std::make_unique<Engine>(folder.Config(firstScene, assetsDir ? assetsDir : ""), registry);
        engine->Logger().echoLevel = LogLevel::Error;
        if (beforeBoot) beforeBoot(*engine);
        engine->Boot();
        engine->Frame(1 / 60.);
    }
    ~TempGame() { engine.reset(); }

    Engine& operator*() { return *engine; }
    Engine* operator->() { return engine.get(); }

    // What a fresh launch would read back from storage.
    std::optional<int> Stored(const std::string& key) {
        Log log;
        Settings fresh(engine->Prefs().Path(), log);
        if (!fresh.Has(key)) return std::nullopt;
        return fresh.GetInt(key, 0);
    }

    template <class T>
    T* Component() {
        T* found = nullptr;
        engine->ForEachObject([&](GameObject& o) {
            if (!found) found = o.Get<T>();
        });
        return found;
    }

    // As a button bound to Class.Handler would call it.
    void Call(const std::string& typeName, const std::string& handler) {
        const TypeInfo* type = registry.Find(typeName);
        ASSERT_TRUE(type && type->Handler(handler)) << typeName << "." << handler;
        qm::Component* target = nullptr;
        engine->ForEachObject([&](GameObject& o) {
            if (!target) target = o.GetByTypeName(typeName);
        });
        ASSERT_TRUE(target) << "no " << typeName << " in the scene";
        engine->Guard(handler.c_str(), [&] { type->Handler(handler)->call(target, {}); });
    }

    GameObject* Field(const std::string& typeName, const std::string& field) {
        const TypeInfo* type = registry.Find(typeName);
        const FieldInfo* f = type ? type->Field(field) : nullptr;
        if (!f) return nullptr;
        qm::Component* c = nullptr;
        engine->ForEachObject([&](GameObject& o) {
            if (!c) c = o.GetByTypeName(typeName);
        });
        FieldValue v = f->get(c);
        return std::holds_alternative<GameObject*>(v) ? std::get<GameObject*>(v) : nullptr;
    }

    Registry registry;

private:
    test::TempFolder folder;
    std::unique_ptr<Engine> engine;
};

const char* kPanelScene = R"({"objects": [{"name": "Panel", "components": [{"type": "Win"}]}]})";

// --- the next button and progress ---

struct NextCase {
    const char* scene;
    std::optional<int> maxLevelBefore;  // nullopt: never stored
    const char* sceneAfter;
    std::optional<int> maxLevelAfter;   // as read back from storage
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
            e.Prefs().SetInt("MaxLevel", *c.maxLevelBefore);
            e.Prefs().Save();
        }
    });
    ASSERT_EQ(game->ActiveSceneName(), c.scene);

    game.Component<Win>()->ButtonNextOnClick();
    // The load is still pending here: what storage holds now is what a crash would keep.
    EXPECT_EQ(game.Stored("MaxLevel"), c.maxLevelAfter);
    game->Frame(1 / 60.);
    EXPECT_EQ(game->ActiveSceneName(), c.sceneAfter);
}

INSTANTIATE_TEST_SUITE_P(Road, NextButton, testing::Values(
    NextCase{"Level1", std::nullopt, "Level2", 2},
    NextCase{"Level5", 12, "Level6", 12},
    NextCase{"Level19", 3, "Level20", 20},
    NextCase{"Level20", std::nullopt, "Menu", std::nullopt},  // the last level unlocks nothing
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
    RegisterAll(game);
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
    if (c.inMemory) game->Prefs().SetInt("MaxLevel", *c.inMemory);
    game.Component<Win>()->SetMaxLevel(c.raiseTo);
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

// The game's own scenes: the back key quits from the title and nowhere else.
TEST(BackKey, QuitsOnlyFromTheTitle) {
    for (auto [scene, quits] : {std::pair{"Title", true}, {"Menu", false}, {"Level1", false}, {"Level14", false}}) {
        TempGame game({}, scene, {}, QM_SOURCE_DIR "/assets");
        ASSERT_EQ(game->ActiveSceneName(), scene);
        game->BackKey();
        game->Frame(1 / 60.);
        EXPECT_EQ(game->QuitRequested(), quits) << scene;
    }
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
    EXPECT_EQ(game.Field("ProbeLevel", "ButtonMenu"), menu);
    EXPECT_EQ(game.Field("ProbeLevel", "Inventory"), inventory);
    EXPECT_TRUE(game.Component<ProbeLevel>()->afterShell);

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
        EXPECT_EQ(game.Field("ProbeLevel", fields[i]) != nullptr, i < c.built) << fields[i];
    EXPECT_FALSE(game.Component<ProbeLevel>()->afterShell);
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

TEST(LevelShell, ClassWidePanelsOutliveTheirSceneAsEmptyHandles) {
    Files files = ShellFiles();
    files["scenes/Probe.json"] = R"({"objects": [
        {"name": "MainCanvas", "components": [{"type": "Canvas"}]},
        {"name": "Level", "components": [{"type": "Level13"}]}]})";
    files["scenes/Other.json"] = R"({"objects": []})";
    TempGame game(files, "Probe");
    const FieldInfo* win = game.registry.Find("Level13")->Field("Win");
    ASSERT_TRUE(win && win->isStatic);
    EXPECT_EQ(std::get<GameObject*>(win->get(nullptr)), game->Find("MainCanvas")->Child(1));

    game->LoadScene("Other");
    game->Frame(1 / 60.);
    EXPECT_EQ(std::get<GameObject*>(win->get(nullptr)), nullptr);
}

// Which plain handlers each controller offers its scene, and which keep their panels class-wide.
TEST(LevelShell, EachControllerOffersOnlyItsOwnHandlers) {
    struct Row {
        int level;
        bool classWide, dog, gameOver;
    };
    const Row rows[] = {
        {1, false, true, true},   {2, false, true, true},   {3, false, true, true},   {4, false, true, true},
        {5, false, true, true},   {6, false, true, true},   {7, false, false, false}, {8, false, true, true},
        {9, false, true, true},   {10, false, true, true},  {11, false, true, false}, {12, false, true, false},
        {13, true, true, false},  {14, false, true, false}, {15, false, true, true},  {16, false, true, false},
        {17, false, true, true},  {18, true, true, false},  {19, true, true, true},   {20, true, true, false},
    };
    Registry r;
    RegisterAll(r);
    for (const Row& row : rows) {
        std::string name = "Level" + std::to_string(row.level);
        const TypeInfo* t = r.Find(name);
        ASSERT_TRUE(t) << name;
        EXPECT_EQ(t->Handler("DogOnClick") != nullptr, row.dog) << name;
        EXPECT_EQ(t->Handler("GameOverOnClick") != nullptr, row.gameOver) << name;
        ASSERT_TRUE(t->Field("Win") && t->Field("GameOver")) << name;
        EXPECT_EQ(t->Field("Win")->isStatic, row.classWide) << name;
        EXPECT_EQ(t->Field("Win")->isPublic, row.classWide) << name;
    }
}

}  // namespace
}  // namespace qm
