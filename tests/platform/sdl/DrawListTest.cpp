/*
 * Checks the step from a scene to a flat, ordered list of things to draw, and that the renderer
 * uses that list to skip unchanged frames. The fixture boots one scene covering the cases and sets
 * the viewport. The tests turn the list from BuildDrawList() into short strings and compare those,
 * so a failure shows the whole item in readable form.
 */
#include <sstream>

#include "support/Probes.h"
#include "engine/DrawList.h"
#include "platform/sdl/Renderer.h"
#include "platform/sdl/Window.h"

namespace qm::test {
namespace {

// Drawn on a 540 x 960 viewport (scale 0.5), back to front:
//
//   Persist    moved to the persistent root, so drawn after the whole scene
//   MainCanvas
//   ├── Back      full screen, flat
//   ├── Card      200×100 at (100, 200), sprite, half-transparent red tint
//   │   └── Label fills Card, text at the top left
//   ├── Hidden    inactive: neither it nor Inner is drawn
//   │   └── Inner
//   ├── Turned    100×50 at (-300, 0), turned 90° counter-clockwise
//   ├── Mirrored  at (0, -300), scale (-1, 1)
//   ├── Far       off the viewport
//   ├── Blank     an empty label
//   └── Knob      a button
const char* kScene = R"({"objects": [
  {"name": "Persist", "rect": {"pos": [0, 800]}, "components": [{"type": "Image", "color": [5, 5, 5]}]},
  {"name": "MainCanvas", "rect": {"stretch": true}, "components": [{"type": "Canvas"}], "children": [
    {"name": "Back", "rect": {"stretch": true}, "components": [{"type": "Image", "color": [10, 20, 30]}]},
    {"name": "Card", "rect": {"pos": [100, 200], "size": [200, 100]},
     "components": [{"type": "Image", "sprite": "card.svg", "color": [255, 0, 0, 128], "preserveAspect": true}],
     "children": [{"name": "Label", "rect": {"stretch": true},
       "components": [{"type": "Text", "text": "The dog’s bed", "fontSize": 40, "align": "left", "valign": "top", "color": [1, 2, 3]}]}]},
    {"name": "Hidden", "active": false, "components": [{"type": "Image", "color": [9, 9, 9]}],
     "children": [{"name": "Inner", "components": [{"type": "Image", "color": [8, 8, 8]}]}]},
    {"name": "Turned", "rect": {"pos": [-300, 0], "size": [100, 50], "rotation": 90}, "components": [{"type": "Image", "color": [0, 255, 0]}]},
    {"name": "Mirrored", "rect": {"pos": [0, -300], "scale": [-1, 1]}, "components": [{"type": "Image", "color": [0, 0, 255]}]},
    {"name": "Far", "rect": {"pos": [5000, 0]}, "components": [{"type": "Image", "color": [7, 7, 7]}]},
    {"name": "Blank", "components": [{"type": "Text", "text": ""}]},
    {"name": "Knob", "rect": {"pos": [300, -600], "size": [200, 200]}, "components": [{"type": "Image", "color": [200, 100, 50]}, {"type": "Button"}]}
  ]}]})";

// One line per item: kind, colour, centre and size, then extras only where they differ from the
// plain case. The kind is used as an index into the names, so their order must match the enum.
// Channels are cast to int because a byte would be streamed as a character.
std::string Describe(const DrawItem& i) {
    std::ostringstream s;
    const char* kinds[] = {"fill", "sprite", "text"};
    s << kinds[static_cast<int>(i.kind)] << " " << int(i.color.r) << "," << int(i.color.g) << "," << int(i.color.b) << ","
      << int(i.color.a) << " @" << i.centre.x << "," << i.centre.y << " " << i.size.x << "x" << i.size.y;
    if (i.angle != 0) s << " turned " << i.angle;
    if (i.flipX) s << " mirrored";
    if (!i.sprite.empty()) s << " " << i.sprite << (i.preserveAspect ? " fit" : "");
    if (!i.text.empty()) s << " \"" << i.text << "\" " << i.fontPx << "px" << (i.align == HAlign::Left ? " left" : "")
                           << (i.valign == VAlign::Top ? " top" : "");
    return s.str();
}

std::vector<std::string> Describe(const DrawList& list) {
    std::vector<std::string> out;
    for (auto& i : list) out.push_back(Describe(i));
    return out;
}

class DrawListTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Write("art/card.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="200" height="100"><rect width="200" height="100" fill="#fff"/></svg>)");
        Boot(kScene);
        engine->SetViewport(540, 960);
        engine->DontDestroyOnLoad(Named("Persist"));
        Frames();
    }
};

TEST_F(DrawListTest, DrawsActiveObjectsInTreeOrderThenPersistentOnes) {
    // Scene units are halved and measured from the viewport centre (270, 480), with y turned to
    // point down. Card at (100, 200) lands at 270 + 50 = 320 and 480 - 100 = 380, and its 200x100
    // becomes 100x50. The flip of y also makes a rotation of 90 read -90, and the font size of 40
    // becomes 20px. A negative x scale gives a mirrored flag, not a negative width.
    std::vector<std::string> expected = {
        "fill 10,20,30,255 @270,480 540x960",
        "sprite 255,0,0,128 @320,380 100x50 card.svg fit",
        "text 1,2,3,255 @320,380 100x50 \"The dog’s bed\" 20px left top",
        "fill 0,255,0,255 @120,480 50x25 turned -90",
        "fill 0,0,255,255 @270,630 50x50 mirrored",
        "fill 200,100,50,255 @420,780 100x100",
        "fill 5,5,5,255 @270,80 50x50",
    };
    EXPECT_EQ(Describe(BuildDrawList(*engine)), expected);
}

TEST_F(DrawListTest, FoldsDisplayAlphaAndPressedShadeIntoTheColourOnly) {
    auto* back = Named("Back")->Get<Image>();
    back->SetAlpha(0.5f);
    Press(Vec2{420, 780});  // on Knob
    DrawList pressed = BuildDrawList(*engine);
    EXPECT_EQ(Describe(pressed.front()), "fill 10,20,30,128 @270,480 540x960");
    // Item 5 is Knob, after Back, Card, Label, Turned and Mirrored. Pressed, it is shaded to four
    // fifths: 200,100,50 becomes 160,80,40. Back's alpha of 0.5 gives 128 in the same way, from
    // 127.5 rounded up.
    EXPECT_EQ(Describe(pressed[5]), "fill 160,80,40,255 @420,780 100x100");
    // The shade lives in the draw item alone; writing it to the component would darken the button
    // further with every press.
    EXPECT_EQ(Named("Knob")->Get<Image>()->color, (Color32{200, 100, 50, 255}));

    engine->Pointer(PointerAction::Up, 420, 780);
    back->SetAlpha(0);  // invisible: not drawn at all
    Frames();
    DrawList released = BuildDrawList(*engine);
    // Back has dropped out of the seven items, so Knob moves from index 5 to 4. The size is
    // asserted first because a shorter list would make that index invalid.
    ASSERT_EQ(released.size(), 6u);
    EXPECT_EQ(Describe(released[4]), "fill 200,100,50,255 @420,780 100x100");
}

TEST_F(DrawListTest, RendererSkipsFramesWhoseListDidNotChange) {
    Window window(WindowOptions{true, false, 540, 960, ""});
    Renderer renderer(window, (root / "assets").string());
    EXPECT_TRUE(renderer.Draw(*engine));
    EXPECT_FALSE(renderer.Draw(*engine));
    // No Frames() call follows, so Draw() has to notice the change from the engine's present
    // state. The second Draw() then returns false, as the new list has become the one to compare
    // with.
    Named("Turned")->rect.localRotation = 45;
    EXPECT_TRUE(renderer.Draw(*engine));
    EXPECT_FALSE(renderer.Draw(*engine));
    renderer.Invalidate();  // uncovered window: drawn again though nothing changed
    EXPECT_TRUE(renderer.Draw(*engine));
}

}  // namespace
}  // namespace qm::test
