// The rooms on the road: the back key in the game's own scenes, and what each level controller
// offers its scene through the shell.

#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "support/GameTypes.h"

namespace qm::test {
namespace {

// The game's own scenes: the back key quits from the title and nowhere else.
TEST(BackKey, QuitsOnlyFromTheTitle) {
    for (auto [scene, quits] : {std::pair{"Title", true}, {"Menu", false}, {"Level1", false}, {"Level14", false}}) {
        Harness game;
        RegisterGame(game.registry);
        game.Boot(scene, {.assetsDir = QM_SOURCE_DIR "/assets"});
        ASSERT_EQ(game.engine->ActiveSceneName(), scene);
        game.engine->BackKey();
        game.Frames();
        EXPECT_EQ(game.engine->QuitRequested(), quits) << scene;
    }
}

TEST(LevelShell, ClassWidePanelsOutliveTheirSceneAsEmptyHandles) {
    Harness game({"Prefabs", "art"});
    RegisterGame(game.registry);
    game.WriteScene("Probe", R"({"objects": [
        {"name": "MainCanvas", "components": [{"type": "Canvas"}]},
        {"name": "Level", "components": [{"type": "Level13"}]}]})");
    game.WriteScene("Other", R"({"objects": []})");
    game.Boot("Probe");
    const FieldInfo* win = game.registry.Find("Level13")->Field("Win");
    ASSERT_TRUE(win && win->isStatic);
    EXPECT_EQ(std::get<GameObject*>(win->get(nullptr)), game.engine->Find("MainCanvas")->Child(1));

    game.engine->LoadScene("Other");
    game.Frames();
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
    RegisterGame(r);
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
}  // namespace qm::test
