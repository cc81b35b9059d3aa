// Drawing only what changed must give the very pixels of drawing everything.
#include <cstdlib>
#include <functional>

#include "support/Probes.h"
#include "platform/sdl/Renderer.h"
#include "platform/sdl/Window.h"

namespace qm::test {
namespace {

// Back to front, on a 600 x 960 output: a 540-wide canvas with bars left and right, so clipped
// drawing must place its rectangles inside the viewport, not the output.
//   Floor   a flat half of the canvas: the rest shows the bare backdrop
//   Crate   opaque sprite        Ghost  half-transparent sprite, under the overlay
//   Sign    turned label         Pip    a small flat square that comes and goes mid-list
//   Shade   the full-screen dark overlay, translucent
//   Spinner a sprite over the overlay, turned a little each frame
const char* kRoom = R"({"objects": [
  {"name": "MainCanvas", "rect": {"stretch": true}, "components": [{"type": "Canvas"}], "children": [
    {"name": "Floor", "rect": {"pos": [0, -480], "size": [1080, 960]}, "components": [{"type": "Image", "color": [120, 90, 60]}]},
    {"name": "Crate", "rect": {"pos": [-200, 300], "size": [240, 240]}, "components": [{"type": "Image", "sprite": "crate.svg"}]},
    {"name": "Ghost", "rect": {"pos": [250, -200], "size": [300, 200]},
     "components": [{"type": "Image", "sprite": "ghost.svg", "color": [255, 255, 255, 160]}]},
    {"name": "Sign", "rect": {"pos": [0, 600], "size": [500, 120], "rotation": 12},
     "components": [{"type": "Text", "text": "Find the dog", "fontSize": 60, "color": [250, 240, 200]}]},
    {"name": "Pip", "rect": {"pos": [-300, -600], "size": [60, 60]}, "components": [{"type": "Image", "color": [10, 200, 90]}]},
    {"name": "Shade", "rect": {"stretch": true}, "components": [{"type": "Image", "color": [0, 0, 0, 150]}]},
    {"name": "Spinner", "rect": {"pos": [0, 0], "size": [160, 160]}, "components": [{"type": "Image", "sprite": "ghost.svg"}]}
  ]}]})";

// A second room, opaque from edge to edge: the next load replaces everything.
const char* kHall = R"({"objects": [
  {"name": "MainCanvas", "rect": {"stretch": true}, "components": [{"type": "Canvas"}], "children": [
    {"name": "Wall", "rect": {"stretch": true}, "components": [{"type": "Image", "sprite": "crate.svg"}]},
    {"name": "Rug", "rect": {"pos": [0, -300], "size": [700, 300]}, "components": [{"type": "Image", "color": [180, 40, 40, 200]}]},
    {"name": "Label", "rect": {"pos": [0, 0], "size": [800, 200]}, "components": [{"type": "Text", "text": "Hall", "fontSize": 90}]}
  ]}]})";

// A splash over a room: opaque from edge to edge, on top of everything.
const char* kSplashed = R"({"objects": [
  {"name": "MainCanvas", "rect": {"stretch": true}, "components": [{"type": "Canvas"}], "children": [
    {"name": "Ghost", "rect": {"pos": [0, 300], "size": [300, 200]}, "components": [{"type": "Image", "sprite": "ghost.svg"}]},
    {"name": "Label", "rect": {"pos": [0, 0], "size": [800, 200]}, "components": [{"type": "Text", "text": "Under", "fontSize": 90}]},
    {"name": "Splash", "rect": {"stretch": true}, "components": [{"type": "Image", "sprite": "crate.svg"}]}
  ]}]})";

class DamageTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Write("art/crate.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100">
            <rect width="100" height="100" fill="#8a5a2b"/><path d="M0 0L100 100M100 0L0 100" stroke="#4a2a0b" stroke-width="9"/></svg>)");
        Write("art/ghost.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="120" height="80">
            <ellipse cx="60" cy="40" rx="58" ry="36" fill="#e0e8ff" stroke="#3050a0" stroke-width="5"/></svg>)");
        WriteScene("Hall", kHall);
        WriteScene("Splashed", kSplashed);
        Boot(kRoom);
        engine->SetViewport(540, 960);
        Frames();
        damaged.Invalidate();
        whole.Invalidate();
    }

    // One frame, drawn both ways; the two pictures must agree to the last pixel.
    void Step(const std::function<void()>& change = {}) {
        if (HasFailure()) return;  // the first frame that differs says it all
        if (change) change();
        Frames();
        bool drewDamaged = damaged.Draw(*engine), drewWhole = whole.Draw(*engine);
        ASSERT_EQ(drewDamaged, drewWhole) << "frame " << frame;
        if (drewDamaged && !damaged.LastFrame().whole) ++partial;
        RgbImage a, b;
        ASSERT_TRUE(damaged.ReadBack(a));
        ASSERT_TRUE(whole.ReadBack(b));
        ASSERT_EQ(a.width, b.width);
        ASSERT_EQ(a.pixels.size(), b.pixels.size());
        size_t differing = 0, first = 0;
        for (size_t i = 0; i < a.pixels.size(); ++i)
            if (a.pixels[i] != b.pixels[i] && differing++ == 0) first = i / 3;
        ASSERT_EQ(differing, 0u) << "frame " << frame << ": first at " << first % a.width << "," << first / a.width;
        ++frame;
    }

    Image& ImageOf(const char* name) { return *Named(name)->Get<Image>(); }

    Window windowA{WindowOptions{true, false, 600, 960, ""}}, windowB{WindowOptions{true, false, 600, 960, ""}};
    Renderer damaged{windowA, (dir / "assets").string()}, whole{windowB, (dir / "assets").string(), true};
    int frame = 0, partial = 0;
};

TEST_F(DamageTest, MatchesAFullRedrawThroughMovesFadesShowsAndLoads) {
    Step();
    GameObject& spinner = *Named("Spinner");
    GameObject& crate = *Named("Crate");
    for (int i = 0; i < 8; ++i) Step([&] { spinner.rect.localRotation += 17; });  // over the overlay
    for (int i = 0; i < 12; ++i)  // a drag: across the label, the overlay's edge and off the canvas
        Step([&] { crate.SetLocalPosition({-200.f + i * 73.f, 300.f - i * 61.f, 0}); });
    for (int i = 0; i < 6; ++i) Step([&] { ImageOf("Shade").SetAlpha(1 - i * 0.15f); });  // a fade
    Step([&] { Named("Pip")->SetActive(false); });  // hidden mid-list
    Step([&] { Named("Ghost")->SetActive(false); });
    Step([&] { Named("Pip")->SetActive(true); Named("Ghost")->SetActive(true); });
    Step([&] { Named("Sign")->Get<Text>()->text = "Found it!"; });
    Step([&] { ImageOf("Ghost").color = {255, 120, 120, 220}; });  // tinted
    for (int i = 0; i < 5; ++i)  // growing each frame: drawn scaled, then exact once still
        Step([&] { Named("Ghost")->rect.sizeDelta = {300.f + i * 23, 200.f + i * 15}; });
    Step();
    Step();
    Step([&] { Named("Sign")->rect.localRotation = -40; spinner.SetActive(false); });
    Step([&] { engine->LoadScene("Hall"); });
    Step();
    for (int i = 0; i < 6; ++i) Step([&] { Named("Rug")->SetLocalPosition({i * 40.f, -300.f + i * 25.f, 0}); });
    Step([&] { Named("Label")->Get<Text>()->SetAlpha(0.4f); });
    EXPECT_GT(partial, 30) << "the damaged renderer drew most frames whole";
}

TEST_F(DamageTest, ADrawAfterInvalidateOrAResizeIsWhole) {
    Step();
    Step([&] { Named("Pip")->SetLocalPosition({-250, -600, 0}); });
    EXPECT_FALSE(damaged.LastFrame().whole);
    EXPECT_LT(damaged.LastFrame().pixels, 540 * 960 / 20);
    damaged.Invalidate();
    whole.Invalidate();
    Step();
    EXPECT_TRUE(damaged.LastFrame().whole);
}

// A sprite that keeps swinging through angles between the frames' steps (a wagging tail) is
// always turned exactly: the room looks as it always did.
TEST_F(DamageTest, ASwingOffTheFramesStepsIsAlwaysTurnedExactly) {
    Step();
    GameObject& spinner = *Named("Spinner");
    for (int i = 0; i < 2 * SpinFrames::kSettled; ++i) Step([&] { spinner.rect.localRotation += 3.3f; });
    EXPECT_EQ(damaged.Spins().Bytes(), 0u);
}

// A spinner that keeps turning is drawn from frames turned beforehand (a short swing is not),
// and turned exactly once it holds still: then the picture is that of a renderer that never
// saw it turn.
TEST_F(DamageTest, ATurningSpriteIsDrawnFromTurnedFramesThenExactlyOnceStill) {
    Step();
    GameObject& spinner = *Named("Spinner");
    for (int i = 0; i < SpinFrames::kSettled; ++i) Step([&] { spinner.rect.localRotation += 5; });
    EXPECT_EQ(damaged.Spins().Bytes(), 0u) << "a short swing got frames";
    for (int i = 0; i < 6; ++i) Step([&] { spinner.rect.localRotation += 5; });  // each against a full redraw
    EXPECT_GT(damaged.Spins().Bytes(), 0u);
    EXPECT_FALSE(damaged.LastFrame().whole);
    Step();  // nothing changed: the exact pass
    EXPECT_EQ(damaged.Spins().Bytes(), 0u) << "frames kept after it stopped";
    Window windowC{WindowOptions{true, false, 600, 960, ""}};
    Renderer fresh{windowC, (dir / "assets").string(), true};
    ASSERT_TRUE(fresh.Draw(*engine));
    RgbImage a, b;
    ASSERT_TRUE(damaged.ReadBack(a));
    ASSERT_TRUE(fresh.ReadBack(b));
    ASSERT_EQ(a.pixels.size(), b.pixels.size());
    EXPECT_TRUE(a.pixels == b.pixels);
    // Turning again for long, then hidden: its frames go with it.
    for (int i = 0; i < SpinFrames::kSettled + 3; ++i) Step([&] { spinner.rect.localRotation += 5; });
    EXPECT_GT(damaged.Spins().Bytes(), 0u);
    Step([&] { spinner.SetActive(false); });
    EXPECT_EQ(damaged.Spins().Bytes(), 0u);
}

// Two copies of one sprite growing together stand in for each other while they move: no raster
// a frame for either, one each at the sizes where they come to rest.
TEST_F(DamageTest, CopiesOfASpriteGrowingTogetherAreRasterisedOnlyAtRest) {
    Step();
    int before = damaged.Sprites().Rasterisations();
    for (int i = 1; i <= 6; ++i)
        Step([&] {
            Named("Ghost")->rect.sizeDelta = {300.f + i * 23, 200.f + i * 15};
            Named("Spinner")->rect.sizeDelta = {160.f + i * 11, 160.f + i * 11};
        });
    EXPECT_EQ(damaged.Sprites().Rasterisations(), before);
    Step();
    EXPECT_EQ(damaged.Sprites().Rasterisations(), before + 2);
}

// A sprite wholly off the viewport (a room's other screen) gets no texture, and shows from the
// first column of it that slides in.
TEST_F(DamageTest, ASpriteOffTheViewportGetsNoTextureAndShowsFromItsFirstPixelIn) {
    GameObject& crate = *Named("Crate");
    auto crateRows = [&](int column) {  // rows of the crate's own brown in one column of the viewport
        RgbImage shot;
        EXPECT_TRUE(whole.ReadBack(shot));
        int n = 0;
        for (int y = 0; y < shot.height; ++y) {
            const uint8_t* p = &shot.pixels[(static_cast<size_t>(y) * shot.width + column) * 3];
            if (std::abs(p[0] - 0x8a) < 4 && std::abs(p[1] - 0x5a) < 4 && std::abs(p[2] - 0x2b) < 4) ++n;
        }
        return n;
    };
    // 240 units wide at half scale: its left edge on the viewport's right one, 540.
    Step([&] { Named("Shade")->SetActive(false); crate.SetLocalPosition({660, 300, 0}); });
    size_t off = damaged.Sprites().TextureBytes();
    EXPECT_EQ(crateRows(539), 0);
    Step([&] { crate.SetLocalPosition({658, 300, 0}); });  // one pixel in
    EXPECT_EQ(damaged.Sprites().TextureBytes(), off + 120 * 120 * 4);
    EXPECT_GT(crateRows(539), 100);
    for (int i = 1; i <= 6; ++i) Step([&] { crate.SetLocalPosition({658.f - i * 45, 300, 0}); });
}

// What lies wholly under an opaque sprite at full strength is neither drawn nor made; it shows
// as the sprite fades, as in a full redraw.
TEST_F(DamageTest, NothingUnderAnOpaqueSplashIsMadeUntilItFades) {
    Step([&] { engine->LoadScene("Splashed"); });
    EXPECT_EQ(damaged.Sprites().Rasterisations(), 1) << "the ghost under the splash was made";
    EXPECT_EQ(damaged.Texts().TextureBytes(), 0u) << "the label under the splash was made";
    for (int i = 1; i <= 4; ++i) Step([&] { ImageOf("Splash").SetAlpha(1 - i * 0.25f); });
    EXPECT_EQ(damaged.Sprites().Rasterisations(), 2);
    EXPECT_GT(damaged.Texts().TextureBytes(), 0u);
    Step([&] { ImageOf("Splash").SetAlpha(1); });
}

// A headless script's frames are drawn only when read, and then as they would have been.
TEST_F(DamageTest, DrawnOnReadGivesTheFrameAsLastKept) {
    Window windowC{WindowOptions{true, false, 600, 960, ""}};
    Renderer onRead{windowC, (dir / "assets").string()};
    onRead.SetDrawOnRead(true);
    GameObject& crate = *Named("Crate");
    for (int i = 0; i < 5; ++i) {
        crate.SetLocalPosition({-200.f + i * 50.f, 300, 0});
        Frames();
        EXPECT_TRUE(onRead.Draw(*engine));
    }
    EXPECT_EQ(onRead.Sprites().Rasterisations(), 0);  // nothing drawn yet
    EXPECT_FALSE(onRead.Draw(*engine));               // nothing changed since
    RgbImage a, b;
    ASSERT_TRUE(whole.Draw(*engine));
    ASSERT_TRUE(whole.ReadBack(b));
    ASSERT_TRUE(onRead.ReadBack(a));
    ASSERT_EQ(a.pixels.size(), b.pixels.size());
    size_t differing = 0, first = 0;
    for (size_t i = 0; i < a.pixels.size(); ++i)
        if (a.pixels[i] != b.pixels[i] && differing++ == 0) first = i / 3;
    EXPECT_EQ(differing, 0u) << "first at " << first % a.width << "," << first / a.width;
    EXPECT_GT(onRead.Sprites().Rasterisations(), 0);
}

}  // namespace
}  // namespace qm::test
