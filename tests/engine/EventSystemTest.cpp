#include "support/Probes.h"

namespace qm::test {
namespace {

// The fixture tree, in canvas units (origin at the centre, y up), drawn back to front:
//
//   MainCanvas
//   ├── Floor   1080×1920, no handler
//   ├── Panel   600×600 at (0, 0): Button -> panel
//   │   └── Icon    200×200 at (0, 0), no handler (its press bubbles to Panel)
//   ├── Hidden  300×300 at (300, 500): Button -> hidden
//   ├── Cover   300×300 at (300, 500), no handler, in front of Hidden
//   ├── Ghost   300×300 at (-300, 500): Button -> ghost, under a CanvasGroup that lets rays through
//   ├── Item    140×140 at (-400, -700): Probe "item" (claims press and drag)
//   ├── Target  300×300 at (300, -700): DropSink "target"
//   │   └── Inner   100×100 at (0, 0), no handler (drops bubble to Target)
//   └── Handle  200×200 at (-300, -300): Button -> handle, child Grip with DragOnly "grip"
const char* kScene = R"({"objects": [
  {"name": "Log", "children": [
    {"name": "PanelLog", "components": [{"type": "Probe", "Label": "panel"}]},
    {"name": "HiddenLog", "components": [{"type": "Probe", "Label": "hidden"}]},
    {"name": "GhostLog", "components": [{"type": "Probe", "Label": "ghost"}]},
    {"name": "HandleLog", "components": [{"type": "Probe", "Label": "handle"}]}]},
  {"name": "MainCanvas", "rect": {"stretch": true}, "components": [{"type": "Canvas"}], "children": [
    {"name": "Floor", "rect": {"stretch": true}, "components": [{"type": "Image"}]},
    {"name": "Panel", "rect": {"size": [600, 600]}, "components": [{"type": "Image"},
      {"type": "Button", "onClick": [{"target": "Log/PanelLog", "call": "Probe.Hit"}]}],
      "children": [{"name": "Icon", "rect": {"size": [200, 200]}, "components": [{"type": "Image"}]}]},
    {"name": "Hidden", "rect": {"pos": [300, 500], "size": [300, 300]}, "components": [{"type": "Image"},
      {"type": "Button", "onClick": [{"target": "Log/HiddenLog", "call": "Probe.Hit"}]}]},
    {"name": "Cover", "rect": {"pos": [300, 500], "size": [300, 300]}, "components": [{"type": "Image"}]},
    {"name": "Ghost", "rect": {"pos": [-300, 500], "size": [300, 300]}, "components": [{"type": "Image"},
      {"type": "CanvasGroup", "blocksRaycasts": false},
      {"type": "Button", "onClick": [{"target": "Log/GhostLog", "call": "Probe.Hit"}]}]},
    {"name": "Item", "rect": {"pos": [-400, -700], "size": [140, 140]}, "components": [{"type": "Image"},
      {"type": "Probe", "Label": "item"}]},
    {"name": "Target", "rect": {"pos": [300, -700], "size": [300, 300]}, "components": [{"type": "Image"},
      {"type": "DropSink", "Label": "target"}],
      "children": [{"name": "Inner", "rect": {"size": [100, 100]}, "components": [{"type": "Image"}]}]},
    {"name": "Handle", "rect": {"pos": [-300, -300], "size": [200, 200]}, "components": [{"type": "Image"},
      {"type": "Button", "onClick": [{"target": "Log/HandleLog", "call": "Probe.Hit"}]}],
      "children": [{"name": "Grip", "rect": {"size": [100, 100]}, "components": [{"type": "Image"},
        {"type": "DragOnly", "Label": "grip"}]}]}
  ]}]})";

class EventSystemTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Boot(kScene);
        Frames();
        journal.clear();
    }
    std::vector<std::string> Events() {
        std::vector<std::string> out;
        for (auto& j : journal)
            if (j.find("Awake") == std::string::npos && j.find("OnEnable") == std::string::npos &&
                j.find("Start") == std::string::npos)
                out.push_back(j);
        return out;
    }
    // From one canvas point to another, on the 1080 × 1920 viewport.
    void DragCanvas(Vec2 from, Vec2 to) { Drag(Pixel(from), Pixel(to)); }
};

TEST_F(EventSystemTest, TapsReachTheInnermostHandlerUnderTheFinger) {
    struct Row {
        const char* where;
        Vec2 canvas;
        std::vector<std::string> expected;
    } rows[] = {
        {"label inside a button bubbles to it", {0, 0}, {"panel:click"}},
        {"edge of the button", {290, 290}, {"panel:click"}},
        {"bare floor", {0, 800}, {}},
        {"covered button is not reached", {300, 500}, {}},
        {"rays pass through a group that does not block", {-300, 500}, {}},
        {"a press handler claims the press from nothing above it", {-400, -700}, {"item:down"}},
    };
    for (auto& r : rows) {
        journal.clear();
        Tap(Pixel(r.canvas));
        EXPECT_EQ(Events(), r.expected) << r.where;
    }
}

TEST_F(EventSystemTest, HitQueryListsEveryElementFrontMostFirst) {
    Vec2 p = Pixel({300, -700});
    auto hits = engine->RaycastAll(engine->ToScreen(p.x, p.y));
    std::vector<std::string> names;
    for (auto* h : hits) names.push_back(h->Name());
    EXPECT_EQ(names, (std::vector<std::string>{"Inner", "Target", "Floor"}));
}

TEST_F(EventSystemTest, DropReachesTheTargetBeforeDragEndReachesTheItem) {
    DragCanvas({-400, -700}, {300, -700});
    auto ev = Events();
    ASSERT_GE(ev.size(), 4u);
    EXPECT_EQ(ev.front(), "item:down");
    EXPECT_EQ(ev[1], "item:begin");
    EXPECT_EQ(ev[ev.size() - 2], "target:drop");  // bubbled up from Inner
    EXPECT_EQ(ev.back(), "item:end");
}

TEST_F(EventSystemTest, DragDeltasAddUpToTheWholeMovement) {
    DragCanvas({-400, -700}, {-100, -700});  // 30 px steps: the first crosses the threshold
    int total = 0, drags = 0;
    for (auto& e : Events())
        if (e.rfind("item:drag ", 0) == 0) {
            total += std::stoi(e.substr(10));
            ++drags;
        }
    EXPECT_EQ(drags, 10);
    EXPECT_EQ(total, 300);
}

TEST_F(EventSystemTest, ReleaseOverFloorDropsNothing) {
    DragCanvas({-400, -700}, {0, 800});
    for (auto& e : Events()) EXPECT_EQ(e.find("drop"), std::string::npos) << e;
    EXPECT_EQ(Events().back(), "item:end");
}

TEST_F(EventSystemTest, ClickNeedsReleaseOverThePressedButton) {
    DragCanvas({0, 0}, {0, 800});  // no drag handler: the press stays, but the release is elsewhere
    EXPECT_TRUE(Events().empty());
    journal.clear();
    DragCanvas({0, 0}, {100, 100});  // wobble within the button still clicks
    EXPECT_EQ(Events(), (std::vector<std::string>{"panel:click"}));
}

TEST_F(EventSystemTest, DraggingSomethingInsideAButtonCancelsItsClick) {
    DragCanvas({-300, -300}, {-250, -300});
    EXPECT_EQ(Events().front(), "grip:begin");
    EXPECT_EQ(Events().back(), "grip:end");
    for (auto& e : Events()) EXPECT_NE(e, "handle:click");
}

TEST_F(EventSystemTest, ASmallWobbleIsNotADrag) {
    Press(Pixel({-400, -700}));
    MoveTo(Pixel({-400, -700}), Pixel({-397, -700}), 1);
    Release(Pixel({-397, -700}));
    EXPECT_EQ(Events(), (std::vector<std::string>{"item:down"}));
}

TEST_F(EventSystemTest, HitTestsFollowTheScaleFactor) {
    engine->SetViewport(540, 960);  // half size: canvas (0, 0) is at (270, 480)
    Tap(Vec2{270, 480});
    EXPECT_EQ(Events(), (std::vector<std::string>{"panel:click"}));
    Rect r = engine->ViewportRect(*Named("Panel"));
    EXPECT_FLOAT_EQ(r.w, 300);
    EXPECT_FLOAT_EQ(r.x, 120);
    EXPECT_FLOAT_EQ(r.y, 330);
}

}  // namespace
}  // namespace qm::test
