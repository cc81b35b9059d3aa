// A room is one unit: a fixture room added the way docs/adding-a-room.md says (its scene, its
// controller registered here, its one line in the hint table) is on the road, on the stage select
// and in the hint, with no file of the game changed. And the shipped rooms are whole units too.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "flow/LevelShell.h"
#include "flow/Panels.h"
#include "flow/StageSelect.h"
#include "hints/Hint.h"
#include "hints/HintTable.h"
#include "services/Ads.h"
#include "support/GameTypes.h"

namespace qm::test {
namespace {

namespace fs = std::filesystem;

// Paths are taken from the source tree, not from the test's own folder. A file that can't be
// opened gives an empty string, which the JSON parse in SetUp then rejects by throwing.
std::string ReadSource(const std::string& relative) {
    std::ifstream in(fs::path(QM_SOURCE_DIR) / relative);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The fixture room's controller: the standard shell and the plain dog handler, nothing else.
class FixtureRoom : public StandardLevel {
public:
    static void Describe(Describer<FixtureRoom>& d) { DescribeShell(d, {.dogOnClick = true}); }
};

// The game's own scenes, templates, art, config and hint table, plus one room after the last.
class NewRoom : public HarnessTest {
protected:
    // Scenes, config.json and hints.json are absent from this list because SetUp puts them in
    // place itself.
    NewRoom() : HarnessTest({"Prefabs", "art", "audio"}) {}

    void SetUp() override {
        RegisterGame(registry);
        // Read before the fixture is added, so it counts the game's own rooms alone. If it gives
        // 20, the new room becomes Level21.
        shipped = LastLevel(registry);
        room = "Level" + std::to_string(shipped + 1);
        registry.Add<FixtureRoom>(room);

        // Linked file by file rather than as one folder, so the new room's scene can be written
        // beside them without landing in the source tree.
        for (auto& entry : fs::directory_iterator(fs::path(QM_SOURCE_DIR) / "assets/scenes"))
            fs::create_symlink(entry.path(), dir / "assets/scenes" / entry.path().filename());
        fs::create_symlink(fs::path(QM_SOURCE_DIR) / "assets/config.json", dir / "assets/config.json");
        std::string scene = ReadSource("tests/levels/fixtures/Level21.json");
        // Stepping on by the length of the inserted name skips what was just written. When room is
        // itself Level21, the search would otherwise find the same spot forever.
        for (size_t at = 0; (at = scene.find("Level21", at)) != std::string::npos; at += room.size())
            scene.replace(at, 7, room);
        WriteScene(room, scene);

        // The shipped table is parsed and written out as a copy with one more entry, so the source
        // file is only read.
        nlohmann::json hints = nlohmann::json::parse(ReadSource("assets/hints.json"));
        hints[room] = {{"text", "Look behind the door."}, {"secondAdSlot", true}};
        Write("hints.json", hints.dump(2));
    }

    void Launch(const std::string& scene, int maxLevel) {
        // Progress has to be stored before the boot, so that the game starts with it as if left by
        // an earlier run.
        Store("MaxLevel", maxLevel);
        Harness::Boot(scene);
    }
    // Looks the field up on the controller named like the active scene, so after a scene change
    // the same call asks the new room.
    GameObject* Panel(const std::string& name) { return std::get<GameObject*>(Field(ActiveRoom(), name)); }
    std::string ActiveRoom() const { return engine->ActiveSceneName(); }
    void TapNext() {
        // Found by the handler its first click entry calls, not by object name. The empty check
        // must come before the [0].
        GameObject* next = engine->FindFirst([](const GameObject& o) {
            auto* b = o.Get<Button>();
            return b && !b->onClick.empty() && b->onClick[0].handler->name == "ButtonNextOnClick";
        });
        ASSERT_TRUE(next);
        Tap(*next);
        Frames(2);
    }
    AdService& Ads() { return engine->Service<AdService>(); }

    int shipped = 0;
    std::string room;
};

TEST_F(NewRoom, TheWinPanelOfTheOldLastRoomLeadsToIt) {
    std::string last = "Level" + std::to_string(shipped);
    // Starting with only the shipped rooms unlocked shows that the later MaxLevel of shipped + 1
    // comes from the win.
    Launch(last, shipped);
    Call(last, "DogOnClick");
    ASSERT_TRUE(Panel("Win")->ActiveInScene());
    EXPECT_NE(Named("Message")->Get<Text>()->text, "You found every dog!") << "a room still follows";
    TapNext();
    EXPECT_EQ(ActiveRoom(), room);
    EXPECT_EQ(Stored("MaxLevel"), shipped + 1);
    EXPECT_FALSE(Stored("LastLevelSolved"));
}

TEST_F(NewRoom, ItIsTheLastRoomAndItsWinEndsTheRoad) {
    Launch(room, shipped + 1);
    ASSERT_EQ(ActiveRoom(), room);
    Tap("Dog");
    ASSERT_TRUE(Panel("Win")->ActiveInScene());
    EXPECT_EQ(Named("Message")->Get<Text>()->text, "You found every dog!");
    TapNext();
    EXPECT_EQ(ActiveRoom(), "Menu");
    EXPECT_EQ(Stored("MaxLevel"), shipped + 1) << "nothing after it to unlock";
    EXPECT_EQ(Stored("LastLevelSolved"), 1);
    // The menu is active by now, so this name finds the stage select's button for the room, not
    // anything in the room itself.
    EXPECT_TRUE(Named(room)->FindChild("Solved")->ActiveSelf());
}

TEST_F(NewRoom, TheStageSelectShowsItAndOpensItOnceUnlocked) {
    // With 20 shipped rooms, 20 leaves the Level21 button locked and the tap stays on the menu,
    // while 21 unlocks it and the tap opens the room.
    for (int open : {shipped, shipped + 1}) {
        SCOPED_TRACE(open);
        Launch("Menu", open);
        StageSelect& stages = *First<StageSelect>();
        ASSERT_EQ(stages.Level.size(), static_cast<size_t>(shipped + 1));
        GameObject& button = *stages.Level.back();
        EXPECT_EQ(button.Name(), room);
        EXPECT_EQ(button.FindChild("Number")->Get<Text>()->text, std::to_string(shipped + 1));
        EXPECT_EQ(button.FindChild("Lock")->ActiveSelf(), open <= shipped);
        Tap(button);
        Frames();
        EXPECT_EQ(ActiveRoom(), open > shipped ? room : "Menu");
    }
}

TEST_F(NewRoom, ItsHintLineGivesItsTextAndItsSlots) {
    Launch(room, shipped + 1);
    Hint& hint = *First<Hint>();
    Seconds(0.6);
    EXPECT_TRUE(hint.GameObjectButtonHint1->ActiveSelf());
    // The second button depends on the secondAdSlot flag that SetUp wrote into the room's hint
    // line.
    EXPECT_TRUE(hint.GameObjectButtonHint2->ActiveSelf());
    Tap("ButtonHint");
    Tap(*hint.GameObjectButtonHint1);
    ASSERT_TRUE(Ads().Showing());
    Ads().WatchToEnd();
    Frames();
    EXPECT_TRUE(hint.GameObjectHint->ActiveInScene());
    EXPECT_EQ(hint.TextHint->text, "Look behind the door.");
}

// Every registered room is whole: a scene and a hint line, and the hint table names no other.
TEST(Rooms, EachRegisteredRoomHasItsSceneAndItsHintLine) {
    Registry types;
    RegisterGame(types);
    int last = LastLevel(types);
    // Without a room the loop below would check nothing and still pass.
    ASSERT_GT(last, 0);
    EXPECT_EQ(types.Find("Level" + std::to_string(last + 1)), nullptr);
    EXPECT_EQ(types.Find("Level0"), nullptr);
    Log log;
    HintTable hints = HintTable::Read(QM_SOURCE_DIR "/assets", log);
    for (int n = 1; n <= last; ++n) {
        std::string name = "Level" + std::to_string(n);
        EXPECT_TRUE(fs::is_regular_file(fs::path(QM_SOURCE_DIR) / "assets/scenes" / (name + ".json"))) << name;
        EXPECT_TRUE(hints.Find(name)) << name << " has no line in assets/hints.json";
    }
    for (auto& [scene, hint] : hints.Rooms()) {
        // A name that yields no number fails too, and n is tested before it is dereferenced.
        std::optional<int> n = LevelNumber(scene);
        EXPECT_TRUE(n && *n >= 1 && *n <= last) << scene << " is in the hint table but is no registered room";
    }
}

}  // namespace
}  // namespace qm::test
