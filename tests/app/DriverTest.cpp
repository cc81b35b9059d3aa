#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "HeadlessGame.h"
#include "engine/Files.h"
#include "engine/Ui.h"
#include "services/Settings.h"

namespace qm::test {
namespace {

namespace fs = std::filesystem;

// Counts the drag notifications an element receives, so rubs and drags can be measured.
class DragCounter : public Component, public IBeginDrag, public IDrag, public IEndDrag {
public:
    int begins = 0, drags = 0, ends = 0;
    // Sum of the deltas, hence the net way from press to release: a rub that goes out and comes
    // back adds nothing. It is in viewport pixels with y up, the reverse of the y in scripts.
    Vec2 travelled;
    void OnBeginDrag(PointerEventData&) override { ++begins; }
    void OnDrag(PointerEventData& e) override {
        ++drags;
        travelled = travelled + e.delta;
    }
    void OnEndDrag(PointerEventData&) override { ++ends; }
    void Reset() {
        begins = drags = ends = 0;
        travelled = {};
    }
};

// The fixture assets (tests/app/fixtures/driver), in canvas units, drawn back to front:
//
//   MainCanvas
//   ├── Backdrop  full screen, no handler
//   ├── TapMe     400×240 at (-270, 600): Button -> its own Animator.Play("Tapped"); child Label
//   ├── Covered   400×240 at (270, 600): the same button...
//   ├── Cover     ...under this plain image, in front of it
//   ├── Hidden    inactive button
//   ├── Sign      Text "Don’t panic"
//   ├── Panel     inactive, child Inner (own flag set)
//   ├── Tinted    Image tint 10 20 30 128
//   ├── Slider    Animator slides it from (0, -850) to (300, -850) over 1 s from the start
//   ├── Pad       500×400 at (0, -400), no handler (tests attach a DragCounter)
//   ├── Twin      inactive
//   ├── Twin
//   └── Music     AudioSource
// A second scene "Other" holds MainCanvas/OtherMark. A third, "Values", holds one each of
// PageSwiper (maxPage 3), Rigidbody2D (kinematic, gravityScale 0.5, freezeRotation false),
// Door (DoorOpen "Opened", DoorClose unset), the object Big (scale 2 × 0.5, the second Image
// beside the strip's page), Loose (a Dragable without a body, which logs a line as it wakes),
// and two Texts, "Shown" and the inactive "Unseen".
// Runs use a 270 × 480 viewport (scale 0.25).
class DriverTest : public HeadlessGameTest {
protected:
    void SetUp() override { options = Headless(QM_SOURCE_DIR "/tests/app/fixtures/driver", 270, 480); }
    void TearDown() override { game.reset(); }
    Game& Launch() {
        if (!game) game = std::make_unique<Game>(options);
        return *game;
    }
    int Play(const std::string& script) {
        Launch();
        return status = Run(*game, WriteScript(script));
    }
    template <class T>
    T& Attach(const std::string& name) {
        GameObject* target = Launch().GameEngine().FindFirst([&](const GameObject& o) { return o.Name() == name; });
        EXPECT_NE(target, nullptr) << name;
        return *static_cast<T*>(target->AddComponent(std::make_unique<T>()));
    }

    GameOptions options;
    std::unique_ptr<Game> game;
    int status = -1;
};

// Covers the kinds of expect side by side. `active` looks at the whole chain of parents while
// `shown` reads the object's own flag, so Inner is both inactive and shown under the inactive
// Panel. `count Twin 1` leaves out the inactive Twin, and `alpha` is 1 although the tint's fourth
// channel is 128. The wait lets the one-second slide reach its end at x = 300.
TEST_F(DriverTest, EveryExpectationPassesOnTheFixture) {
    Play(R"(# the fixture as authored
expect scene Title
expect scene Scenes/Title
expect active name:TapMe
expect active path:/MainCanvas/TapMe/Label
expect active bound:Animator.Play
expect active comp:AudioSource
expect inactive name:Hidden
expect inactive name:Inner
expect shown name:Inner
expect hidden name:Panel
expect missing name:Nobody
expect missing path:/MainCanvas/Nobody
expect text name:Sign "Don’t panic"
expect text path:/MainCanvas/TapMe/Label "Tap me"
expect tint name:Tinted 10 20 30 128
expect alpha name:Tinted 1
expect count Twin 1
expect exactly 1 name:Twin name:Hidden name:TapMe/Label
expect exactly 2 name:Twin name:Hidden name:TapMe
expect plays name:TapMe Tapped 0
expect music none
expect nolog "no state"
expect setting MaxLevel absent

wait 1
expect position name:Slider 300 -850
expect playing name:Slider Slide
expect plays name:Slider Slide 1
)");
    EXPECT_EQ(status, 0) << output;
    // Compared whole, because passing expects print nothing of their own. The 26 are the 23
    // expects before the wait and the 3 after it; the comment and the wait do not count.
    EXPECT_EQ(output, "26 passed, 0 failed\n");
}

TEST_F(DriverTest, AFailedExpectNamesItsLineAndTheRunGoesOn) {
    Play("# first line\n\nexpect active name:Hidden\nexpect text name:Sign \"Dont panic\"\nexpect scene Title\n");
    EXPECT_EQ(status, 1);
    EXPECT_TRUE(Printed("line 3: expect active name:Hidden: 'MainCanvas/Hidden' is not active in the scene: its own flag is off\n")) << output;
    EXPECT_TRUE(Printed("line 4: expect text name:Sign \"Dont panic\": the text is \"Don’t panic\"\n")) << output;
    EXPECT_TRUE(output.ends_with("1 passed, 2 failed\n")) << output;
}

TEST_F(DriverTest, LinesThatCannotRunAreReported) {
    struct Case {
        const char* script;
        const char* printed;
        const char* summary;
        int status;
    };
    const Case cases[] = {
        // Not understood: the run stops there.
        {"tapp name:TapMe\nexpect scene Title\n", "line 1: tapp name:TapMe: unknown command 'tapp'", "0 passed, 0 failed", 2},
        {"wait soon\nexpect scene Title\n", "line 1: wait soon: 'soon' is not a number (expected wait SECONDS)", "0 passed, 0 failed", 2},
        {"tap 10 20 30\n", "line 1: tap 10 20 30: expected tap REF | tap X Y", "0 passed, 0 failed", 2},
        {"swipe 10 20\n", "line 1: swipe 10 20: expected swipe DX | swipe X Y DX", "0 passed, 0 failed", 2},
        {"key f55\n", "unknown key 'f55'", "0 passed, 0 failed", 2},
        {"key shift+f5\n", "unknown key 'shift+f5'", "0 passed, 0 failed", 2},
        {"scene Nowhere\nexpect scene Title\n", "line 1: scene Nowhere: there is no scene 'Nowhere'", "0 passed, 0 failed", 2},
        {"tap \"name:TapMe\n", "unterminated quoted text", "0 passed, 0 failed", 2},
        // A finger that finds nothing to touch: reported, not performed, the run goes on.
        {"tap name:Hidden\nexpect plays name:Hidden Tapped 0\n",
         "line 1: tap name:Hidden: name:Hidden ('MainCanvas/Hidden') is not active in the scene", "1 passed, 0 failed", 1},
        {"drag name:TapMe name:Inner\n", "'MainCanvas/Panel' is hidden", "0 passed, 0 failed", 1},
        {"tap Nope.Thing\nexpect scene Title\n", "no component class named 'Nope'", "1 passed, 0 failed", 1},
        {"release\n", "line 1: release: nothing is pressed", "0 passed, 0 failed", 1},
        // Beside the screen: no finger reaches it, as a source or as a target.
        {"tap name:Offstage\nexpect plays name:Offstage Tapped 0\n",
         "line 1: tap name:Offstage: name:Offstage ('MainCanvas/Offstage'): its centre (360, 240) is outside the viewport",
         "1 passed, 0 failed", 1},
        {"drag name:TapMe name:Offstage\n", "its centre (360, 240) is outside the viewport", "0 passed, 0 failed", 1},
        {"ad watch\nexpect scene Title\n", "line 1: ad watch: no ad is showing", "1 passed, 0 failed", 1},
        {"share save-pictures\n", "line 1: share save-pictures: the share sheet is not open", "0 passed, 0 failed", 1},
        {"ads fill maybe\n", "expected ads fill on|off | ads latency SECONDS", "0 passed, 0 failed", 2},
        {"rub 10 10 999999999\n", "rub takes 0 to", "0 passed, 0 failed", 2},
        {"setting MaxLevel 4294967297\n", "a setting is a 32-bit integer", "0 passed, 0 failed", 2},
        // An expect that cannot be checked counts as failed.
        {"expect active Nope.Thing\nexpect scene Title\n", "line 1: expect active Nope.Thing: no component class named 'Nope'",
         "1 passed, 1 failed", 1},
        {"expect text name:Sign \"open\n", "unterminated quoted text", "0 passed, 1 failed", 1},
        {"expect glowing name:Sign\n", "unknown expectation 'glowing'", "0 passed, 1 failed", 1},
        {"expect tint name:Tinted 10 20 300 128\n", "a colour channel is 0 to 255, not 300", "0 passed, 1 failed", 1},
        {"expect playing name:Sign Tapped\n", "'MainCanvas/Sign' has no Animator", "0 passed, 1 failed", 1},
    };
    for (auto& c : cases) {
        game.reset();
        Play(c.script);
        EXPECT_EQ(status, c.status) << c.script << output;
        EXPECT_TRUE(Printed(c.printed)) << c.script << output;
        EXPECT_TRUE(output.ends_with(std::string(c.summary) + "\n")) << c.script << output;
    }
}

// However each line is capped, the run as a whole is too: past it the run stops.
TEST_F(DriverTest, ARunStopsAtItsTotalGameTime) {
    Launch();
    std::ostringstream out;
    int code = RunScript(*game, WriteScript("wait 1\nwait 1\nexpect scene Title\nwait 1\n"), out, 150);
    EXPECT_EQ(code, 2) << out.str();
    EXPECT_NE(out.str().find("line 4: wait 1: the run has played 2.5 seconds of game time, the most a script may"),
              std::string::npos) << out.str();
}

// Each path must be refused with status 2 and a reason. The FIFO has no writer, so a plain
// blocking open for reading would hang the test rather than fail it. The huge file is one byte
// over the cap: 4194304 + 1 = 4194305, the number in the message.
TEST_F(DriverTest, AnUnreadableScriptFailsTheRun) {
    fs::create_directory(dir / "folder.play");
    ASSERT_EQ(::mkfifo((dir / "pipe.play").c_str(), 0644), 0);
    std::ofstream(dir / "huge.play") << std::string(FileCap::Script + 1, '#');
    struct Case {
        const char* name;
        const char* why;
    } cases[] = {{"absent.play", "No such file"}, {"folder.play", "a folder"}, {"pipe.play", "a FIFO"}, {"huge.play", "4194305 bytes, more than"}};
    for (auto& c : cases) {
        std::ostringstream out;
        std::string file = (dir / c.name).string();
        EXPECT_EQ(RunScript(Launch(), file, out), 2) << c.name;
        EXPECT_NE(out.str().find("cannot read script " + file + ": " + c.why), std::string::npos) << out.str();
        // Launch in the next round then starts from a new game.
        game.reset();
    }
}

// Tapping Covered by name is carried out, since the status stays 0, but the touch lands on Cover
// in front and the button's count stays 0. A press alone does not count as a tap: Tapped stays at
// 2 until the release makes it 3.
TEST_F(DriverTest, TapsReachOnlyTheFrontElement) {
    Play(R"(tap name:TapMe
expect plays name:TapMe Tapped 1
tap name:Covered
expect plays name:Covered Tapped 0
# TapMe's centre in viewport pixels: (540 - 270, 960 - 600) at scale 0.25
tap 67.5 90
expect plays name:TapMe Tapped 2
press name:TapMe
expect plays name:TapMe Tapped 2
release
expect plays name:TapMe Tapped 3
expect playing name:TapMe Tapped
)");
    EXPECT_EQ(status, 0) << output;
}

TEST_F(DriverTest, DragsAndRubsDeliverTheirNotifications) {
    // Both counters are attached before the first script and outlive all the Play calls below,
    // because these scripts neither restart nor load a scene.
    auto& pad = Attach<DragCounter>("Pad");
    auto& backdrop = Attach<DragCounter>("Backdrop");
    Play("rub name:Pad 7\n");
    EXPECT_EQ(status, 0) << output;
    EXPECT_EQ(pad.begins, 1);
    // One drag notification for each rub move. The moves alternate sides, so after an odd number
    // the finger is off its starting point.
    EXPECT_EQ(pad.drags, 7);
    EXPECT_EQ(pad.ends, 1);
    EXPECT_FLOAT_EQ(pad.travelled.x, 10);  // ended on the +10 side

    pad.Reset();
    Play("rub name:Pad 1\nrub name:Pad 100\n");
    // Adds up over both rubs: 1 + 100 moves, with one begin for each press.
    EXPECT_EQ(pad.drags, 101);
    EXPECT_EQ(pad.begins, 2);

    pad.Reset();
    Play("drag name:Pad 80 -60\n");
    // Ten moves of 8 by 6 pixels, each 10 pixels long, so the very first one passes the drag
    // threshold and none is lost.
    EXPECT_EQ(pad.drags, 10);
    EXPECT_FLOAT_EQ(pad.travelled.x, 80);
    EXPECT_FLOAT_EQ(pad.travelled.y, 60);  // y down in scripts, y up in events

    pad.Reset();
    Play("drag name:Pad name:Tinted\n");  // Pad (135, 340) to Tinted (35, 452.5)
    EXPECT_EQ(pad.drags, 10);
    EXPECT_FLOAT_EQ(pad.travelled.x, -100);
    // 340 down to 452.5 is 112.5 pixels down the screen, which is negative in events.
    EXPECT_FLOAT_EQ(pad.travelled.y, -112.5);

    pad.Reset();
    // 4 px steps: the first stays under the drag threshold, the second begins the drag and
    // carries the whole way from the press.
    Play("drag 135 340 135 300\n");
    // Ten moves but nine notifications: the first delivered delta is 8 and the other eight are 4
    // each, 8 + 32 = 40, so the total is not short.
    EXPECT_EQ(pad.drags, 9);
    EXPECT_FLOAT_EQ(pad.travelled.y, 40);

    Play("swipe -120\n");
    // The backdrop has not been reset since it was attached, so exactly 10 also shows that none of
    // the pad's earlier drags got through to it.
    EXPECT_EQ(backdrop.drags, 10);
    EXPECT_FLOAT_EQ(backdrop.travelled.x, -120);
    EXPECT_EQ(backdrop.ends, 1);

    // From a point: on the pad, not on the backdrop behind it.
    pad.Reset();
    backdrop.Reset();
    Play("swipe 135 340 60\n");
    EXPECT_EQ(pad.drags, 10);
    EXPECT_FLOAT_EQ(pad.travelled.x, 60);
    EXPECT_FLOAT_EQ(pad.travelled.y, 0);
    EXPECT_EQ(backdrop.drags, 0);
}

// Numbers are compared with a small tolerance: x is 0, so 0.009 passes here and 0.02 fails in the
// table below. References match by object name, or `none` when unset. Text.text works although
// there are two Texts, because one of them is inactive. The log count starts again with each
// scene: loading Values twice still gives 1, not 2, and Title gives 0.
TEST_F(DriverTest, ValueScaleAndLogCountExpectationsReadWhatTheGameHolds) {
    Play(R"(scene Values
expect value PageSwiper.page 0
expect value PageSwiper.maxPage 3
expect value PageSwiper.x 0.009
expect value PageSwiper.TriggerPageChanged 0
expect value DragDrop.TriggerItemDrop 0
expect value Rigidbody2D.bodyType kinematic
expect value Rigidbody2D.gravityScale 0.5
expect value Rigidbody2D.freezeRotation false
expect value Door.DoorOpen Opened
expect value Door.DoorClose none
expect value Text.text "shown"
expect scale name:Big 2 0.5
expect scale name:Page0 1 1
expect logcount "'Loose' has no Rigidbody2D" 1
expect logcount "no such line" 0
swipe 135 400 -28
expect value PageSwiper.page 1
expect value PageSwiper.x 135
scene Values
expect logcount "'Loose' has no Rigidbody2D" 1
scene Title
expect logcount "'Loose' has no Rigidbody2D" 0
)");
    EXPECT_EQ(status, 0) << output;

    struct Case {
        const char* line;
        const char* printed;
    };
    // The messages tell apart a class nobody knows (Nope), a known class with no component in the
    // scene (Level2) and a class with two active components (Image), where the field to read would
    // be ambiguous.
    const Case cases[] = {
        {"expect value PageSwiper.page 1", "PageSwiper.page is 0"},
        {"expect value PageSwiper.x 0.02", "PageSwiper.x is 0"},
        {"expect value Rigidbody2D.bodyType dynamic", "Rigidbody2D.bodyType is \"kinematic\""},
        {"expect value Rigidbody2D.freezeRotation maybe", "Rigidbody2D.freezeRotation is true or false, not maybe"},
        {"expect value Door.DoorOpen none", "Door.DoorOpen holds 'MainCanvas/Gate/Opened'"},
        {"expect value PageSwiper.page one", "'one' is not an integer"},
        {"expect value Image.color 1", "there are 2 Image components (2 active in the scene)"},
        {"expect value Level2.flag true", "there is no Level2 component"},
        {"expect value Nope.x 1", "no component class named 'Nope'"},
        {"expect value PageSwiper.nothing 1", "PageSwiper has no registered field 'nothing'"},
        {"expect value PageSwiper 1", "expected expect value CLASS.FIELD VALUE"},
        {"expect scale name:Big 2 0.52", "the scale is 2 0.5"},
        {"expect logcount \"'Loose' has no Rigidbody2D\" 2", "1 log lines since the scene started contain it"},
    };
    for (auto& c : cases) {
        game.reset();
        Play(std::string("scene Values\n") + c.line + "\n");
        EXPECT_EQ(status, 1) << c.line << output;
        EXPECT_TRUE(Printed(std::string("line 2: ") + c.line + ": " + c.printed)) << c.line << "\n" << output;
        EXPECT_TRUE(output.ends_with("0 passed, 1 failed\n")) << output;
    }
}

TEST_F(DriverTest, CommandsRunTheFramesTheyNeed) {
    struct Case {
        const char* line;
        long long frames;
    };
    // A tap is a press frame and a release frame. A drag or swipe is a press, ten moves and a
    // release, 12 in all; a rub of 5 is 1 + 5 + 1 = 7. Waits run at 60 frames a second: 0.5 s is
    // 30 frames, and 0.01 s, which is 0.6 of a frame, takes one whole frame.
    const Case cases[] = {
        {"tap name:TapMe", 2},     {"press name:Pad", 1},   {"drag name:Pad 40 0", 12}, {"rub name:Pad 5", 7},
        {"swipe 100", 12},         {"swipe 10 20 -30", 12}, {"wait 0.5", 30},        {"wait 0.01", 1},           {"wait 0", 0},
        {"wait 1", 60},            {"frames 3", 3},         {"key escape", 1},          {"seed 7", 0},
        {"setting MaxLevel 2", 0}, {"expect scene Title", 0}, {"key tab", 1}, {"settings clear", 0},
        // What --record writes is input for the next frame only.
        {"input down 540 960", 0}, {"input key tab", 0},
    };
    // Uses up the starting frame beforehand, so that it is not charged to the first case.
    Play("");  // a script first runs the frame in which the title starts
    EXPECT_EQ(game->GameEngine().FrameCount(), 1);
    for (auto& c : cases) {
        // Read anew for each case, because the same game runs them all and the clean-up step below
        // adds a frame of its own.
        long long before = Launch().GameEngine().FrameCount();
        Play(std::string(c.line) + "\n");
        EXPECT_EQ(game->GameEngine().FrameCount() - before, c.frames) << c.line << "\n" << output;
        game->GameEngine().Pointer(PointerAction::Up, 0, 0);  // let go after `press`
        // This frame takes in the release and the input that the `input` lines left waiting,
        // before the next case is measured.
        game->Step(1.0 / 60);
    }
}

TEST_F(DriverTest, SceneLoadsRunUntilTheSceneHasStarted) {
    // No waits are needed between a `scene` line and the checks after it. Both the bare name and
    // the Scenes/ form load a scene, and the reloaded Title counts its taps from zero again.
    Play(R"(scene Other
expect scene Other
expect active name:OtherMark
expect missing name:TapMe
scene Scenes/Title
expect scene Title
tap name:TapMe
expect plays name:TapMe Tapped 1
)");
    EXPECT_EQ(status, 0) << output;
    EXPECT_TRUE(game->GameEngine().SceneStarted());
}

TEST_F(DriverTest, SettingsAreStoredAndRestartReadsThemBack) {
    // In memory only: a stored-value check must not see it.
    Launch().GameEngine().Service<Settings>().SetInt("Ghost", 1);
    Play(R"(expect setting Ghost absent
setting MaxLevel 5
setting BGSound 0
setting BGSound absent
expect setting MaxLevel 5
expect setting BGSound absent
tap name:TapMe
expect plays name:TapMe Tapped 1
restart
expect scene Title
expect setting MaxLevel 5
expect plays name:TapMe Tapped 0
)");
    EXPECT_EQ(status, 0) << output;
    EXPECT_EQ(game->GameEngine().Service<Settings>().GetInt("MaxLevel", 0), 5);  // the relaunched game read it
}

TEST_F(DriverTest, ScreenshotsArePngsOfTheViewport) {
    // The cache: prefix stands for the cache folder, as the message checked below shows, and the
    // shots folder in it is not made by the test. The picture has the size of the viewport, so
    // asking for the canvas size of 1080 x 1920 must fail.
    Play(R"(screenshot cache:shots/title.png
expect png cache:shots/title.png 270 480
expect png cache:shots/title.png 1080 1920
expect png cache:shots/none.png 270 480
)");
    EXPECT_EQ(status, 1);
    EXPECT_TRUE(Printed("line 3: expect png cache:shots/title.png 1080 1920: " + options.cacheDir + "/shots/title.png is 270 x 480")) << output;
    EXPECT_TRUE(Printed("line 4: expect png cache:shots/none.png 270 480: there is no file")) << output;
    EXPECT_TRUE(output.ends_with("1 passed, 2 failed\n")) << output;
}

// The program itself: `--script` runs the driver and its status is the exit status.
TEST_F(DriverTest, TheProgramRunsAScriptAndExitsWithItsStatus) {
    // No game is launched in this process, so the program has the data folder to itself.
    struct Case {
        const char* script;
        int exitStatus;
        const char* printed;
    };
    const Case cases[] = {
        {"expect scene Title\ntap name:TapMe\nexpect plays name:TapMe Tapped 1\n", 0, "2 passed, 0 failed"},
        {"expect scene Title\nexpect scene Other\n", 1, "line 2: expect scene Other: the active scene is 'Title'"},
    };
    for (auto& c : cases) {
        // Standard error is merged in, so a start-up failure shows up in the text printed with a
        // failed check.
        std::string command = std::string(QM_BINARY) + " --headless --size 270x480 --assets " + options.assetsDir +
                              " --data-dir " + options.dataDir + " --script " + WriteScript(c.script) + " 2>&1";
        // Read to the end before pclose, so that the program is not cut off by a closed pipe while
        // it is still printing.
        FILE* p = ::popen(command.c_str(), "r");
        ASSERT_NE(p, nullptr);
        std::string text;
        char buf[512];
        while (size_t n = std::fread(buf, 1, sizeof buf, p)) text.append(buf, n);
        // pclose gives a wait status, not the exit code; the code can be taken out only if the
        // process ended by exiting.
        int raw = ::pclose(p);
        EXPECT_TRUE(WIFEXITED(raw)) << text;
        EXPECT_EQ(WEXITSTATUS(raw), c.exitStatus) << text;
        EXPECT_NE(text.find(c.printed), std::string::npos) << text;
    }
}

}  // namespace
}  // namespace qm::test
