// The stage select's buttons come from the registered levels: the game's own Menu scene and
// button template, on as many stand-in levels as a case asks for.

#include <fstream>
#include <iterator>
#include <string>
#include <tuple>
#include <utility>

#include <gtest/gtest.h>

#include "flow/StageSelect.h"
#include "flow/registry.h"
#include "engine/Ui.h"
#include "engine/registry.h"
#include "services/registry.h"
#include "support/Harness.h"

namespace qm::test {
namespace {

template <int N>
class StandInLevel : public Component {
public:
    static void Describe(Describer<StandInLevel>&) {}
};
template <int... N>
void RegisterStandIns(Registry& r, int count, std::integer_sequence<int, N...>) {
    ((N < count ? (void)r.Add<StandInLevel<N>>("Level" + std::to_string(N + 1)) : (void)0), ...);
}

// The real stage select with `levels` registered rooms, each with a scene of its own.
class StageGrid : public Harness {
public:
    StageGrid(int levels, int maxLevel) : Harness({"Prefabs", "art"}) {
        RegisterEngine(registry);
        RegisterServices(registry);
        RegisterFlow(registry);
        RegisterStandIns(registry, levels, std::make_integer_sequence<int, 64>{});
        for (int n = 1; n <= levels; ++n) WriteScene("Level" + std::to_string(n), R"({"objects": []})");
        std::ifstream menu(QM_SOURCE_DIR "/assets/scenes/Menu.json");
        WriteScene("Menu", std::string(std::istreambuf_iterator<char>(menu), {}));
        Store("MaxLevel", maxLevel);
        Boot("Menu");
    }
    StageSelect& Stages() { return *First<StageSelect>(); }
    GameObject& Button(int level) { return *Stages().Level.at(level - 1); }
    Vec2 Centre(int level) { auto p = Button(level).WorldPosition(); return {p.x, p.y}; }
};

// Twenty stand where the scene used to author them; a number of its own on each, bound to its level.
TEST(StageGrid, TwentyStandWhereTheyAlwaysStood) {
    StageGrid game(20, 20);
    ASSERT_EQ(game.Stages().Level.size(), 20u);
    for (int level = 1; level <= 20; ++level) {
        SCOPED_TRACE(level);
        GameObject& b = game.Button(level);
        int k = level - 1;
        EXPECT_EQ(b.Name(), "Level" + std::to_string(level));
        EXPECT_EQ(b.Parent()->Name(), "Grid");
        EXPECT_EQ(game.Centre(level), (Vec2{-360.f + 240 * (k % 4), 400.f - 250 * (k / 4)}));
        EXPECT_EQ(b.LocalScale(), (Vec3{1, 1, 1}));
        EXPECT_EQ(b.FindChild("Number")->Get<Text>()->text, std::to_string(level));
        EXPECT_EQ(b.Get<Image>()->color, (Color32{255, 255, 255, 255}));
    }
    EXPECT_EQ(game.Named("Back")->Parent()->Name(), "MainCanvas") << "the back button keeps its place after the grid";
}

// The rules hold for the built buttons: locked ones are darker and marked, a tap opens only an
// open level, and the tap goes to the level of the button, the twenty-first too.
TEST(StageGrid, MoreLevelsShrinkToFitAndKeepTheRules) {
    for (auto [levels, open] : {std::pair{21, 21}, {21, 20}, {7, 3}, {48, 48}}) {
        SCOPED_TRACE(std::to_string(levels) + " levels, " + std::to_string(open) + " open");
        StageGrid game(levels, open);
        ASSERT_EQ(game.Stages().Level.size(), static_cast<size_t>(levels));
        Rect area = game.engine->ViewportRect(*game.Named("Grid"));
        for (int level = 1; level <= levels; ++level) {
            Rect r = game.engine->ViewportRect(game.Button(level));
            EXPECT_TRUE(r.x >= area.x && r.y >= area.y && r.x + r.w <= area.x + area.w && r.y + r.h <= area.y + area.h)
                << "button " << level << " leaves the grid";
            EXPECT_GE(r.w, 120) << "button " << level << " is smaller than a finger";
            bool locked = level > open;
            EXPECT_EQ(game.Button(level).Get<Image>()->color, locked ? (Color32{100, 100, 100, 255}) : (Color32{255, 255, 255, 255}));
            EXPECT_EQ(game.Button(level).FindChild("Lock")->ActiveSelf(), locked);
        }
        game.Tap(game.Button(levels));
        game.Frames();
        EXPECT_EQ(game.engine->ActiveSceneName(), levels > open ? "Menu" : "Level" + std::to_string(levels));
    }
}

TEST(StageGrid, FitKeepsTheButtonsAsLargeAsTheRectangleAllows) {
    using Fit = std::tuple<int, int, float>;  // columns, rows, scale
    auto fit = [](int levels) {
        LevelGrid::Layout l = LevelGrid::Fit(levels, 4, 5);
        return Fit{l.columns, l.rows, l.scale};
    };
    EXPECT_EQ(fit(0), (Fit{4, 0, 1.f}));
    EXPECT_EQ(fit(7), (Fit{4, 2, 1.f}));
    EXPECT_EQ(fit(20), (Fit{4, 5, 1.f}));
    EXPECT_EQ(fit(21), (Fit{4, 6, 5.f / 6}));
    EXPECT_EQ(fit(30), (Fit{5, 6, 0.8f}));
    EXPECT_EQ(fit(40), (Fit{6, 7, 4.f / 6}));
}

// No template, no buttons: the stage select stays, nothing is tinted and nothing crashes.
TEST(StageGrid, AMissingTemplateLeavesAnEmptyGridAndSaysWhy) {
    Harness game;
    RegisterEngine(game.registry);
    RegisterServices(game.registry);
    RegisterFlow(game.registry);
    game.registry.Add<StandInLevel<0>>("Level1");
    game.WriteScene("Menu", R"({"objects": [
        {"name": "Grid", "rect": {"size": [960, 1250]},
         "components": [{"type": "LevelGrid", "Stages": "Select", "ButtonTemplate": "Prefabs/Gone"}]},
        {"name": "Select", "components": [{"type": "StageSelect"}, {"type": "StageMarks", "Stages": "Select"}]}]})");
    game.Boot("Menu");
    EXPECT_TRUE(game.First<StageSelect>()->Level.empty());
    EXPECT_TRUE(game.Logged("Prefabs/Gone"));
}

}  // namespace
}  // namespace qm::test
