// The hint component on the real hint template: which ad buttons a scene offers, the two
// slots' state tables (slot 1 re-created on every close, slot 2 never), and what the menu,
// the backdrop and the hint panel do on a reward, an early close and a missing fill.

#include <gmock/gmock.h>

#include "AdsWorld.h"
#include "engine/Log.h"
#include "hints/HintTable.h"

namespace qm::test {
namespace {

using ::testing::EndsWith;
using ::testing::HasSubstr;

class HintTest : public AdsWorld {
protected:
    Engine& BootLevel(const std::string& scene) {
        WriteHintScene(scene);
        return Boot(scene);
    }
    // Names of the listed objects that pass the test, in order, joined by spaces.
    static std::string Shown(std::initializer_list<std::pair<const Ref<GameObject>*, const char*>> objects,
                             bool (GameObject::*test)() const) {
        std::string s;
        for (auto& [o, name] : objects)
            if (((**o).*test)()) s += s.empty() ? name : std::string(" ") + name;
        return s;
    }
    // Which of the four ad-button objects are shown, by their own flag.
    std::string Slots() {
        Hint& h = TheHint();
        return Shown({{&h.GameObjectButtonHint1, "button1"}, {&h.GameObjectButtonHint1Loading, "indicator1"},
                      {&h.GameObjectButtonHint2, "button2"}, {&h.GameObjectButtonHint2Loading, "indicator2"}},
                     &GameObject::ActiveSelf);
    }
    // The menu, the backdrop and the hint panel, by whether they are active in the scene.
    std::string Panels() {
        Hint& h = TheHint();
        return Shown({{&h.Black, "black"}, {&h.GameObjectHintMenu, "menu"}, {&h.GameObjectHint, "panel"}},
                     &GameObject::ActiveInScene);
    }
    std::string HintShown() { return TheHint().TextHint->text; }
    void WaitForLoads() { Seconds(0.6); }
    void TapObject(const Ref<GameObject>& o) { Tap(*o); }
    // Hint button, then the slot's ad button, then the ad plays to its end.
    void WatchFromMenu(int slot) {
        Tap(*Named("ButtonHint"));
        TapObject(slot == 1 ? TheHint().GameObjectButtonHint1 : TheHint().GameObjectButtonHint2);
        ASSERT_TRUE(Ads().Showing());
        Ads().WatchToEnd();
        Frames(1);
    }
};

TEST_F(HintTest, EachSceneOffersItsSlots) {
    struct Case {
        std::string scene, whileLoading, loaded;
    };
    const Case cases[] = {
        {"Level1", "indicator1", "button1"},
        {"Level19", "indicator1", "button1"},
        {"Level3", "indicator1 indicator2", "button1 button2"},
        {"Level13", "indicator1 indicator2", "button1 button2"},
        {"Level17", "indicator1 indicator2", "button1 button2"},
        {"Level18", "indicator1 indicator2", "button1 button2"},
        {"Level20", "indicator1 indicator2", "button1 button2"},
        {"Sandbox", "", ""},
        {"Level0", "", ""},
        {"Room21", "indicator1", "button1"},  // rooms of the table, not of a name pattern
        {"Room22", "indicator1 indicator2", "button1 button2"},
    };
    hints["Room21"] = {{"text", "Look under the mat."}};
    hints["Room22"] = {{"text", "Count the cups."}, {"secondAdSlot", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scene);
        BootLevel(c.scene);
        EXPECT_EQ(Slots(), c.whileLoading);
        EXPECT_EQ(Panels(), "") << "the menu, the backdrop and the panel start hidden";
        WaitForLoads();
        EXPECT_EQ(Slots(), c.loaded);
        EXPECT_EQ(TheHint().Ad(1) != nullptr, !c.loaded.empty());
        EXPECT_EQ(TheHint().Ad(2) != nullptr, c.loaded.find("button2") != std::string::npos);
    }
}

TEST_F(HintTest, ARewardFromSlot1ShowsTheLevelsHintOverTheBackdrop) {
    struct Case {
        std::string scene, text, otherSlot;
    };
    const Case cases[] = {
        {"Level1", "Let\u2019s look behind the plant.", ""},
        {"Level9", "Try to clean your dog ...", ""},
        {"Level3", "What's the color of the sky?", " button2"},
        {"Room21", "Look under the mat.", ""},
    };
    hints["Room21"] = {{"text", "Look under the mat."}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scene);
        BootLevel(c.scene);
        WaitForLoads();
        Tap(*Named("ButtonHint"));
        EXPECT_EQ(Panels(), "black menu");
        auto played = TheHint().Ad(1);
        TapObject(TheHint().GameObjectButtonHint1);
        ASSERT_TRUE(Ads().Showing());
        Ads().WatchToEnd();
        Frames(1);
        EXPECT_EQ(Panels(), "black panel");
        EXPECT_EQ(HintShown(), c.text);
        EXPECT_EQ(TheHint().i, 1);
        // The close re-creates slot 1 with a new ad.
        EXPECT_NE(TheHint().Ad(1), played);
        EXPECT_EQ(Slots(), "indicator1" + c.otherSlot);
        WaitForLoads();
        EXPECT_EQ(Slots(), "button1" + c.otherSlot);
        Tap(*Named("GameObjectHint")->FindChild("ButtonClose"));
        EXPECT_EQ(Panels(), "");
    }
}

TEST_F(HintTest, ARewardFromSlot2ShowsTheDefaultTextAndRenewsOnlySlot1) {
    BootLevel("Level3");
    WaitForLoads();
    auto firstAd1 = TheHint().Ad(1);
    auto ad2 = TheHint().Ad(2);
    WatchFromMenu(2);
    EXPECT_EQ(Panels(), "black panel");
    EXPECT_EQ(HintShown(), Hint::kDefaultText);
    EXPECT_EQ(TheHint().i, 2);
    // Slot 1 was loaded and never shown, yet it starts over; slot 2 keeps its spent ad.
    EXPECT_NE(TheHint().Ad(1), firstAd1);
    EXPECT_EQ(TheHint().Ad(2), ad2);
    EXPECT_EQ(Slots(), "indicator1 button2");
    WaitForLoads();
    EXPECT_EQ(Slots(), "button1 button2");

    // Button 2 stays, but its ad has played: pressing it shows nothing.
    Tap(*Named("GameObjectHint")->FindChild("ButtonClose"));
    Tap(*Named("ButtonHint"));
    TapObject(TheHint().GameObjectButtonHint2);
    EXPECT_FALSE(Ads().Showing());
    EXPECT_EQ(Panels(), "black menu");

    // i stays 2 until slot 1 pays out.
    TheHint().OpenHint();
    EXPECT_EQ(HintShown(), Hint::kDefaultText);
    TheHint().CloseHint();
    WatchFromMenu(1);
    EXPECT_EQ(TheHint().i, 1);
    EXPECT_EQ(HintShown(), "What's the color of the sky?");
}

TEST_F(HintTest, AnEarlyCloseKeepsTheMenuOpenAndReloadsSlot1) {
    BootLevel("Level1");
    WaitForLoads();
    Tap(*Named("ButtonHint"));
    TapObject(TheHint().GameObjectButtonHint1);
    Frames(1);
    Ads().CloseEarly();
    Frames(1);
    EXPECT_EQ(Panels(), "black menu");
    EXPECT_EQ(TheHint().i, 0);
    EXPECT_EQ(Slots(), "indicator1");
    WaitForLoads();
    EXPECT_EQ(Slots(), "button1");
    Tap(*Named("GameObjectHintMenu")->FindChild("ButtonClose"));
    EXPECT_EQ(Panels(), "");
}

TEST_F(HintTest, WithoutFillTheIndicatorStaysAndNothingPlays) {
    WriteHintScene("Level13");
    Boot();
    Ads().SetFill(false);
    engine->LoadScene("Level13");
    Frames(1);
    Seconds(3);
    EXPECT_EQ(Slots(), "indicator1 indicator2");
    Tap(*Named("ButtonHint"));
    TheHint().UserChoseToWatchAd1();
    TheHint().UserChoseToWatchAd2();
    Frames(1);
    EXPECT_FALSE(Ads().Showing());
    EXPECT_EQ(Panels(), "black menu");
}

TEST_F(HintTest, OpenHintBeforeAnyRewardShowsTheDefaultText) {
    BootLevel("Level1");
    TheHint().OpenHint();
    EXPECT_EQ(HintShown(), Hint::kDefaultText);
    EXPECT_EQ(Panels(), "black panel");
}

// The shipped table: the five rooms with a second slot, and the texts whose marks are easy to lose.
TEST(HintTable, TheShippedTableHasTheTextsAsWritten) {
    Log log;
    HintTable table = HintTable::Read(QM_SOURCE_DIR "/assets", log);
    EXPECT_FALSE(log.Contains("hints.json")) << "the shipped table reads without a complaint";
    std::vector<std::string> second;
    for (auto& [scene, hint] : table.Rooms())
        if (hint.secondAdSlot) second.push_back(scene);
    EXPECT_THAT(second, ::testing::UnorderedElementsAre("Level3", "Level13", "Level17", "Level18", "Level20"));
    ASSERT_TRUE(table.Find("Level1") && table.Find("Level7") && table.Find("Level9"));
    EXPECT_EQ(table.Find("Level1")->text, "Let\u2019s look behind the plant.");
    EXPECT_EQ(table.Find("Level9")->text, "Try to clean your dog ...");
    EXPECT_THAT(table.Find("Level7")->text, HasSubstr("Let's"));
    EXPECT_EQ(table.Find("Menu"), nullptr);
}

// A bad entry costs that room its hint, never the others'; each problem names the file and room.
TEST(HintTable, BadDataIsReportedAndTheRestKept) {
    struct Case {
        const char* text;
        std::vector<std::string> rooms;  // scene:slots, in name order
        const char* error;                // "" for none
    };
    const Case cases[] = {
        {R"({"A": {"text": "a"}, "B": {"text": "b", "secondAdSlot": true}})", {"A:1", "B:2"}, ""},
        {R"({"A": {"text": "a"}, "B": {"secondAdSlot": true}})", {"A:1"}, "hints.json: B: needs a \"text\" string"},
        {R"({"A": "a"})", {}, "hints.json: A: needs a \"text\" string"},
        {R"({"A": {"text": 7}})", {}, "A: needs a \"text\" string"},
        {R"({"A": {"text": "a", "secondAdSlot": "yes"}})", {"A:1"}, "A: \"secondAdSlot\" is true or false"},
        {R"({"A": {"text": "a", "secondSlot": true}})", {"A:1"}, "A: unknown key \"secondSlot\""},
        {R"({"A": {"text": "a"}, "B": {"text": "b"}, "A": {"text": "c"}})", {"A:1", "B:1"}, "A: named twice"},
        {R"({"A": {"text": "a", "x": {"A": 1}}})", {"A:1"}, "A: unknown key \"x\""},  // a nested name is no room
        {R"(["A"])", {}, "hints.json: must be an object of rooms"},
        {R"({"A": {"text": "a"},})", {}, "hints.json"},
        {"", {}, "hints.json"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<std::string> errors;
        HintTable table = HintTable::Parse(c.text, "assets/hints.json", errors);
        std::vector<std::string> rooms;
        for (auto& [scene, hint] : table.Rooms()) rooms.push_back(scene + (hint.secondAdSlot ? ":2" : ":1"));
        EXPECT_EQ(rooms, c.rooms);
        if (*c.error) {
            ASSERT_EQ(errors.size(), 1u);
            EXPECT_THAT(errors[0], HasSubstr(c.error));
        } else {
            EXPECT_TRUE(errors.empty());
        }
    }
}

// Without its table the game still plays: no room offers a hint, and the log says why.
TEST_F(HintTest, AMissingTableIsLoggedAndNoAdIsAsked) {
    WriteHintScene("Level1");
    Write("config.json", config.dump());
    Harness::Boot("Level1");
    EXPECT_EQ(Slots(), "");
    EXPECT_EQ(TheHint().Ad(1), nullptr);
    EXPECT_TRUE(Logged("hints.json")) << "the error names the file";
}

// The template covers the canvas, but only what it shows takes taps.
TEST_F(HintTest, TheTemplateTakesTapsOnlyWhereItShows) {
    WriteScene("Level2", R"({"objects": [{"name": "MainCanvas", "rect": {"stretch": true},
        "components": [{"type": "Canvas"}],
        "children": [
          {"name": "Room", "rect": {"stretch": true}, "components": [
            {"type": "Image"}, {"type": "TapCounter"},
            {"type": "Button", "onClick": [{"target": "MainCanvas/Room", "call": "TapCounter.Hit"}]}]},
          {"template": "Prefabs/Hint"}]}]})");
    Boot("Level2");
    auto& counter = *Named("Room")->Get<TapCounter>();
    Tap(Vec2{540, 1700});
    EXPECT_EQ(counter.taps, 1);
    Tap(*Named("ButtonHint"));
    EXPECT_EQ(counter.taps, 1) << "the hint button let the tap through";
    Tap(Vec2{540, 1700});
    EXPECT_EQ(counter.taps, 1) << "the backdrop let the tap through";
}

// Leaving the level while its ad plays: the ad goes with the level, and nothing reaches the
// destroyed component.
TEST_F(HintTest, LeavingTheLevelTakesItsAdAlong) {
    BootLevel("Level1");
    WaitForLoads();
    WatchFromMenu(1);
    Tap(*Named("GameObjectHint")->FindChild("ButtonClose"));
    WaitForLoads();
    Tap(*Named("ButtonHint"));
    TapObject(TheHint().GameObjectButtonHint1);
    ASSERT_TRUE(Ads().Showing());
    engine->LoadScene("Empty");
    Frames(2);
    EXPECT_FALSE(Ads().Showing());
    EXPECT_EQ(engine->OverlayRoot().ChildCount(), 0);
    EXPECT_FALSE(engine->Logger().Contains("failed"));
}

}  // namespace
}  // namespace qm::test
