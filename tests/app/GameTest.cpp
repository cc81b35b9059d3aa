/*
 * Runs whole headless games on a small scene written into a temporary folder and checks what
 * reaches the screen, the disk and the focus ring. A test writes or replaces its assets first,
 * then builds a Game, advances it with Step and reads the result back. Pictures make a full round
 * trip: the game saves a PNG, the fixture decodes it, and single pixels are compared with known
 * colours. Input goes through the real routes, either the game's key call or SDL's event and
 * joystick state, and takes effect in a following Step.
 */
#include <filesystem>
#include <fstream>

#include <sys/stat.h>

#include <SDL.h>
#include <gtest/gtest.h>

#include "HeadlessGame.h"
#include "engine/Animation.h"
#include "app/KeyboardPlay.h"
#include "engine/Files.h"
#include "engine/Ui.h"
#include "platform/sdl/Png.h"

namespace qm {
namespace {

namespace fs = std::filesystem;

// A red canvas with a blue sprite over its top-left quarter.
const char* kTitle = R"({"objects": [{"name": "MainCanvas", "rect": {"stretch": true}, "components": [{"type": "Canvas"}], "children": [
  {"name": "Back", "rect": {"stretch": true}, "components": [{"type": "Image", "color": [220, 30, 30]}]},
  {"name": "Corner", "rect": {"pos": [-270, 480], "size": [540, 960]}, "components": [{"type": "Image", "sprite": "blue.svg"}]}
]}]})";

// googletest builds a new fixture for each test, so the temporary folder, its scene and its saved
// data are never shared between tests.
class GameTest : public test::HeadlessGameTest {
protected:
    void SetUp() override {
        Write("assets/scenes/Title.json", kTitle);
        Write("assets/art/blue.svg",
              R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10"><rect width="10" height="10" fill="#2040e0"/></svg>)");
    }
    // Missing parent folders are made first, since a stream does not create them. An existing file
    // is truncated, which lets a test replace the scene from SetUp. The stream is a temporary, so
    // the text is flushed and closed when the statement ends.
    void Write(const std::string& relative, const std::string& text) {
        fs::create_directories((root / relative).parent_path());
        std::ofstream(root / relative) << text;
    }
    GameOptions Options(int w, int h) { return Headless((root / "assets").string(), w, h); }
    RgbImage Shot(Game& game) {
        std::string bytes = Screenshot(game), error;
        RgbImage image;
        // EXPECT and not ASSERT, because a fatal assertion needs a function that returns void.
        EXPECT_TRUE(DecodePng(std::vector<uint8_t>(bytes.begin(), bytes.end()), image, error)) << error;
        return image;
    }
    // Pixels are three bytes each in rows from the top, so at width 540 the pixel (400, 700)
    // starts at byte (700 * 540 + 400) * 3 = 1135200. Nothing checks the range: x and y must lie
    // inside the picture. Alpha is filled in as 255 to compare equal with the constants below.
    static Color32 At(const RgbImage& image, int x, int y) {
        const uint8_t* p = image.pixels.data() + (static_cast<size_t>(y) * image.width + x) * 3;
        return {p[0], p[1], p[2], 255};
    }
    // Another name for the base class's folder path; the base is constructed first, so the
    // reference has something to bind to.
    const fs::path& root = dir;
};

// Red and blue must match the scene's Image colour and the SVG's fill (#2040e0). Green is in no
// asset, so seeing it proves a change made at run time.
const Color32 kRed{220, 30, 30, 255}, kBlue{0x20, 0x40, 0xe0, 255}, kGreen{30, 200, 60, 255};

TEST_F(GameTest, HeadlessFrameIsCapturedAtTheViewportSize) {
    struct Case {
        int w, h;  // --size; 0 for the default
        // The picture keeps the 1080 to 1920 shape: a 1000 x 1000 request gives 1000 * 1080 / 1920
        // = 562.5, rounded to 563 wide.
        int shotW, shotH;
    } cases[] = {{0, 0, 1080, 1920}, {540, 960, 540, 960}, {1000, 1000, 563, 1000}};
    for (auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        Game game(Options(c.w, c.h));
        for (int i = 0; i < 3; ++i) game.Step(1.0 / 60);
        EXPECT_EQ(game.GameEngine().Display()->Width(), c.shotW);
        RgbImage image = Shot(game);
        ASSERT_EQ(image.width, c.shotW);
        ASSERT_EQ(image.height, c.shotH);
        // Quarter points stay well clear of the sprite's edges at each size. At 563 x 1000 they
        // are (140, 250) in the blue, then (422, 750) and (422, 250) in the red; the last shows
        // that the sprite stops at the middle.
        EXPECT_EQ(At(image, c.shotW / 4, c.shotH / 4), kBlue);
        EXPECT_EQ(At(image, c.shotW * 3 / 4, c.shotH * 3 / 4), kRed);
        EXPECT_EQ(At(image, c.shotW * 3 / 4, c.shotH / 4), kRed);
    }
}

TEST_F(GameTest, CaptureFollowsChangesAndRestartStartsAfresh) {
    Game game(Options(540, 960));
    game.Step(1.0 / 60);
    // The field is set directly with no call to announce it, so the next Step has to notice the
    // change by itself.
    game.GameEngine().Find("Back")->Get<Image>()->color = kGreen;
    game.Step(1.0 / 60);
    EXPECT_EQ(At(Shot(game), 400, 700), kGreen);
    game.Step(1.0 / 60);  // nothing changed: not drawn again, and the capture still holds
    EXPECT_EQ(At(Shot(game), 400, 700), kGreen);

    game.Restart();
    game.Step(1.0 / 60);
    // The green lived in the running scene's object, while the file still says red. At 540 x 960
    // the sprite covers x below 270 and y below 480, so (400, 700) shows Back and (100, 100) shows
    // Corner.
    EXPECT_EQ(At(Shot(game), 400, 700), kRed);
    EXPECT_EQ(At(Shot(game), 100, 100), kBlue);
}

// Round an element that fills the screen (a popup's dismiss layer) the focus ring is drawn
// just inside the edges, where the player can see it, not just outside them.
TEST_F(GameTest, TheFocusRingStaysOnTheScreen) {
    // Replaces the scene from SetUp, so it has to be written before the Game is built.
    Write("assets/scenes/Title.json", R"({"objects": [{"name": "MainCanvas", "rect": {"stretch": true}, "components": [{"type": "Canvas"}], "children": [
      {"name": "Layer", "rect": {"stretch": true}, "components": [{"type": "Image", "color": [220, 30, 30]}, {"type": "Button"}]}
    ]}]})");
    Game game(Options(540, 960));
    game.Step(1.0 / 60);
    ASSERT_TRUE(game.Key("tab"));
    game.Step(1.0 / 60);
    // Layer has the scene's one Button, so a single tab lands on it.
    ASSERT_EQ(game.Keys().Focused(), game.GameEngine().Find("Layer"));
    RgbImage shot = Shot(game);
    const Color32 bright{255, 206, 64, 255};
    // The bright bar of each side, three pixels in from the edge (the dark one is outside it).
    EXPECT_EQ(At(shot, 270, 6), bright);
    // The samples mirror each other: 953 is 959 - 6 and 533 is 539 - 6. The centre stays red
    // because the ring is an outline.
    EXPECT_EQ(At(shot, 270, 953), bright);
    EXPECT_EQ(At(shot, 6, 480), bright);
    EXPECT_EQ(At(shot, 533, 480), bright);
    EXPECT_EQ(At(shot, 270, 480), kRed);
}

TEST_F(GameTest, ASpriteFarLargerThanTheScreenIsDrawnCutToIt) {
    Game game(Options(540, 960));
    game.Step(1.0 / 60);
    GameObject* corner = game.GameEngine().Find("Corner");
    corner->rect.sizeDelta = {100000, 100000};  // 40 GB had it been scaled whole
    // Rotation and mirroring keep the sprite from being a plain upright rectangle. It still covers
    // the screen: the farthest canvas corner is about 1650 units from its centre, against a half
    // side of 50000.
    corner->rect.localRotation = 30;
    corner->rect.localScale = {-1, 1, 1};
    game.Step(1.0 / 60);
    RgbImage image = Shot(game);
    for (auto [x, y] : {std::pair{0, 0}, {539, 0}, {0, 959}, {539, 959}, {270, 480}}) EXPECT_EQ(At(image, x, y), kBlue) << x << "," << y;
}

TEST_F(GameTest, F12SavesNumberedScreenshotsWithoutReplacingAny) {
    // Takes the first number with text that is no PNG, so any overwrite would show.
    Write("data/screenshot-001.png", "an earlier one");
    Game game(Options(540, 960));
    game.Step(1.0 / 60);
    // One Step per press, so the two key events make two separate saves. The second comes while
    // the first one's notice may still be up, which is what makes comparing the two files below
    // worthwhile.
    for (int i = 0; i < 2; ++i) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = SDLK_F12;
        SDL_PushEvent(&e);
        game.Step(1.0 / 60);
    }
    std::string kept, error;
    ASSERT_TRUE(ReadFile((root / "data/screenshot-001.png").string(), FileCap::Image, kept, error));
    EXPECT_EQ(kept, "an earlier one");
    for (const char* name : {"screenshot-002.png", "screenshot-003.png"}) {
        std::string bytes, error;
        RgbImage image;
        ASSERT_TRUE(ReadFile((root / "data" / name).string(), FileCap::Image, bytes, error)) << name;
        ASSERT_TRUE(DecodePng(std::vector<uint8_t>(bytes.begin(), bytes.end()), image, error)) << error;
        EXPECT_EQ(image.width, 540);
        EXPECT_EQ(At(image, 400, 700), kRed);
    }
    EXPECT_FALSE(fs::exists(root / "data/screenshot-004.png"));
    // Each said where it went on the screen, and the notice is in neither picture.
    std::string second, third;
    ASSERT_TRUE(ReadFile((root / "data/screenshot-002.png").string(), FileCap::Image, second, error));
    ASSERT_TRUE(ReadFile((root / "data/screenshot-003.png").string(), FileCap::Image, third, error));
    EXPECT_EQ(second, third);
    GameObject& notices = game.GameEngine().NoticeRoot();
    // Two saves leave one notice, and its text names the later file.
    ASSERT_EQ(notices.ChildCount(), 1);
    EXPECT_TRUE(notices.Child(0)->ActiveSelf());
    auto* label = notices.Child(0)->Child(0)->Get<Text>();
    ASSERT_TRUE(label);
    EXPECT_TRUE(label->text.rfind("Screenshot saved: ", 0) == 0 && label->text.ends_with("screenshot-003.png")) << label->text;
    // Taken while the notice is active, so a capture made directly leaves it out too. Shot writes
    // shot.png in the test's folder and uses up no number.
    EXPECT_EQ(Shot(game).pixels, [&] {
        RgbImage image;
        std::vector<uint8_t> bytes(third.begin(), third.end());
        EXPECT_TRUE(DecodePng(bytes, image, error));
        return image.pixels;
    }());
    // 200 steps of 1/60 s are about 3.3 s of game time, enough for the notice to hide.
    for (int i = 0; i < 200; ++i) game.Step(1.0 / 60);
    EXPECT_FALSE(notices.Child(0)->ActiveSelf());
}

TEST_F(GameTest, ScreenshotsGoOnlyToRegularFilesOrNewNames) {
    Write("outside/victim", "theirs");
    Write("shots/old.png", "an old one");
    fs::create_directories(root / "shots/folder.png");
    // Nothing reads this pipe, so a plain blocking open for writing would hang the test instead of
    // failing it.
    ASSERT_EQ(::mkfifo((root / "shots/pipe.png").c_str(), 0644), 0);
    fs::create_symlink("/dev/null", root / "shots/null.png");
    fs::create_symlink(root / "outside/victim", root / "shots/link.png");
    Game game(Options(54, 96));
    game.Step(1.0 / 60);
    struct Case {
        const char* name;
        bool saved;
    } cases[] = {{"new.png", true}, {"old.png", true}, {"folder.png", false}, {"pipe.png", false}, {"null.png", false}, {"link.png", false}};
    for (auto& c : cases) {
        std::string file = (root / "shots" / c.name).string(), error;
        EXPECT_EQ(game.SaveScreenshot(file, error), c.saved) << c.name << ": " << error;
        if (!c.saved) {
            EXPECT_NE(error.find(file + ": "), std::string::npos) << error;
        }
    }
    std::string bytes, error;
    ASSERT_TRUE(ReadFile((root / "shots/old.png").string(), FileCap::Image, bytes, error));
    // A PNG file starts with a byte that is not text, followed by these three letters.
    EXPECT_EQ(bytes.substr(1, 3), "PNG");
    ASSERT_TRUE(ReadFile((root / "outside/victim").string(), FileCap::Image, bytes, error));
    EXPECT_EQ(bytes, "theirs");
    // The refused names must also still be what they were, not replaced by a picture.
    EXPECT_TRUE(fs::is_fifo(root / "shots/pipe.png"));
    EXPECT_TRUE(fs::is_symlink(root / "shots/null.png"));

    // F12 steps past a name that is taken by a link and never writes through it.
    fs::create_directories(root / "data");
    fs::create_symlink(root / "outside/victim", root / "data/screenshot-001.png");
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_F12;
    SDL_PushEvent(&e);
    game.Step(1.0 / 60);
    EXPECT_TRUE(fs::is_symlink(root / "data/screenshot-001.png"));
    // symlink_status does not follow links, so a link to a regular file would not pass here.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(root / "data/screenshot-002.png")));
    ASSERT_TRUE(ReadFile((root / "outside/victim").string(), FileCap::Image, bytes, error));
    EXPECT_EQ(bytes, "theirs");
}

// A game controller plugged in while the game runs (SDL's virtual one, headless): its D-pad
// walks the focus ring as the arrows do and A taps as Enter does.
TEST_F(GameTest, AGameControllerPlaysAsTheKeysDo) {
    Write("assets/scenes/Title.json", R"({"objects": [{"name": "MainCanvas", "rect": {"stretch": true},
        "components": [{"type": "Canvas"}], "children": [
        {"name": "Tap", "rect": {"size": [400, 400]}, "components": [{"type": "Image"},
            {"type": "Animator", "states": {"Tapped": {"duration": 0.1, "tracks": []}}},
            {"type": "Button", "onClick": [{"target": "MainCanvas/Tap", "call": "Animator.Play", "arg": "Tapped"}]}]}]}]})");
    Game game(Options(540, 960));
    game.Step(1.0 / 60);
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    int index = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(index, 0) << SDL_GetError();
    // The test's own handle, needed to set the virtual buttons.
    SDL_Joystick* stick = SDL_JoystickOpen(index);
    ASSERT_TRUE(stick) << SDL_GetError();
    game.Step(1.0 / 60);  // plugged in: the game opens it
    // Setting a button changes the virtual device's state, and the update turns that into events
    // for the next Step. The four steps after the release give the finger played for the press
    // time to finish.
    auto press = [&](SDL_GameControllerButton b) {
        SDL_JoystickSetVirtualButton(stick, b, 1);
        SDL_JoystickUpdate();
        game.Step(1.0 / 60);
        SDL_JoystickSetVirtualButton(stick, b, 0);
        SDL_JoystickUpdate();
        for (int i = 0; i < 4; ++i) game.Step(1.0 / 60);
    };
    press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    GameObject* tap = game.GameEngine().Find("Tap");
    ASSERT_TRUE(tap);
    EXPECT_EQ(game.Keys().Focused(), tap);
    press(SDL_CONTROLLER_BUTTON_A);
    // Exactly one play: press and release together make one tap.
    EXPECT_EQ(tap->Get<Animator>()->PlayCount("Tapped"), 1);
    // SDL's devices belong to the process, not to the Game, so the stick is removed here or later
    // tests would find it attached.
    SDL_JoystickClose(stick);
    SDL_JoystickDetachVirtual(index);
}

}  // namespace
}  // namespace qm
