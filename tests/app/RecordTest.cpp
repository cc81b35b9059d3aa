#include <filesystem>
#include <fstream>

#include "HeadlessGame.h"

namespace qm::test {
namespace {

namespace fs = std::filesystem;

// A play recorded while a script drives the real game, replayed by a second game that starts
// from other settings and another seed: the recording alone brings it to the same settings,
// scene and picture.
class RecordTest : public HeadlessGameTest {
protected:
    GameOptions Options(const std::string& name, uint64_t seed) { return Headless(QM_SOURCE_DIR "/assets", 540, 960, seed, name); }
};

TEST_F(RecordTest, ARecordedPlayReplaysToTheSameSettingsSceneAndPicture) {
    // Taps, a drag, keys and the seeded bell of room 13, whose animal depends on the draws.
    fs::path played = dir / "played.play", recording = dir / "recording.play";
    std::ofstream(played) << R"(setting MaxLevel 13
setting Sound 0
scene Level2
tap bound:Level2.MeatOnClick
tap name:GotAnItem(Clone)
drag name:ItemMeat name:Drop
key tab
key tab
wait 0.4
scene Level13
tap bound:Level13.PlayAnimation
wait 0.3
tap bound:Level13.PlayAnimation
key tab
key shift+tab
frames 7
)";
    std::string recordedPicture;
    {
        GameOptions o = Options("first", 11);
        o.recordPath = recording.string();
        Game game(o);
        ASSERT_EQ(Run(game, played), 0) << output;
        recordedPicture = Screenshot(game, "recorded.png");
        EXPECT_EQ(game.FinishRecording(), "");  // the recording ends with checks of where the play ended
    }
    std::string text = ReadAll(recording);
    for (const char* line : {"\nsettings clear\n", "\nrestart\n", "\nseed ", "\ninput down ", "\ninput move ",
                             "\ninput key tab\n", "\nscene Level13\n", "\nexpect scene Level13\n",
                             "\nexpect setting MaxLevel 13\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;

    // Another player's progress, another seed: the recording sets both itself.
    GameOptions o = Options("second", 99);
    fs::create_directories(o.dataDir);
    std::ofstream(fs::path(o.dataDir) / "settings.json") << R"({"MaxLevel": 20, "Stray": 1})";
    Game replay(o);
    EXPECT_EQ(Run(replay, recording), 0) << output << "\n" << text;
    EXPECT_TRUE(output.ends_with(" passed, 0 failed\n")) << output;
    EXPECT_EQ(Screenshot(replay, "replayed.png"), recordedPicture);
}

// Canvas units make a recording independent of the window: one made at 540 x 960 plays out the
// same at 1080 x 1920.
TEST_F(RecordTest, ARecordingReplaysAtAnotherSize) {
    fs::path played = dir / "played.play", recording = dir / "recording.play";
    std::ofstream(played) << R"(setting MaxLevel 2
scene Level2
tap bound:Level2.MeatOnClick
tap name:GotAnItem(Clone)
drag name:ItemMeat name:Drop
tap Level2.Dog
tap bound:Win.ButtonNextOnClick
)";
    {
        GameOptions o = Options("small", 1);
        o.recordPath = recording.string();
        Game game(o);
        ASSERT_EQ(Run(game, played), 0) << output;
        EXPECT_EQ(game.FinishRecording(), "");
    }
    GameOptions o = Options("large", 2);
    o.width = 1080;
    o.height = 1920;
    Game replay(o);
    EXPECT_EQ(Run(replay, recording), 0) << output << "\n" << ReadAll(recording);
    EXPECT_EQ(replay.GameEngine().ActiveSceneName(), "Level3");
}

// A run that does not end cleanly (here: it is never finished, as after a crash) keeps every
// line it played, without the closing checks; its replay plays those lines and says it has no end.
TEST_F(RecordTest, ARecordingWithoutAnEndReplaysWhatItHasAndSaysSo) {
    fs::path played = dir / "played.play", recording = dir / "recording.play";
    std::ofstream(played) << "setting MaxLevel 2\nscene Level2\ntap bound:Level2.MeatOnClick\n";
    {
        GameOptions o = Options("cut", 1);
        o.recordPath = recording.string();
        Game game(o);
        ASSERT_EQ(Run(game, played), 0) << output;
    }
    std::string text = ReadAll(recording);
    EXPECT_NE(text.find("\ninput up "), std::string::npos) << text;
    EXPECT_EQ(text.find("# Where the recorded play ended."), std::string::npos) << text;
    Game replay(Options("replay", 2));
    EXPECT_EQ(Run(replay, recording), 0) << output;
    EXPECT_NE(output.find("this recording has no end"), std::string::npos) << output;
    EXPECT_EQ(replay.GameEngine().ActiveSceneName(), "Level2");
}

}  // namespace
}  // namespace qm::test
