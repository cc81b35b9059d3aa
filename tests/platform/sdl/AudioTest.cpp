#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <memory>

#include "support/Probes.h"
#include "engine/Audio.h"
#include "platform/sdl/MixerAudio.h"

namespace qm::test {
namespace {

// A second of 8-bit mono silence: the smallest music SDL_mixer will play.
void WriteWav(const std::filesystem::path& file) {
    const uint32_t rate = 8000, samples = 8000;
    std::ofstream out(file, std::ios::binary);
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    u32(36 + samples);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate);
    u16(1);
    u16(8);
    out.write("data", 4);
    u32(samples);
    std::string silence(samples, char(128));
    out.write(silence.data(), samples);
}

class AudioTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        if (!std::getenv("SDL_AUDIODRIVER")) setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    // The mixer on the folder's audio/, plugged into the booted engine; the test's music object.
    AudioSource& PlugIn() {
        audio = std::make_unique<MixerAudio>((root / "assets/audio").string());
        engine->SetAudio(audio.get());
        audio->SetLog(&engine->Logger());
        return *Named("Music")->Get<AudioSource>();
    }
    // Goes after the engine (TearDown), which the sources on it may still reach.
    std::unique_ptr<MixerAudio> audio;
};

TEST_F(AudioTest, MinimisingHoldsTheMusicAndRestoringResumesOnlyIfItStillPlays) {
    std::filesystem::create_directories(root / "assets/audio");
    WriteWav(root / "assets/audio/tone.wav");
    Boot(R"({"objects": [{"name": "Music", "components": [{"type": "AudioSource", "clip": "tone.wav"}]}]})");
    AudioSource* source = &PlugIn();
    ASSERT_EQ(audio->SilentReason(), "");

    source->Play();
    EXPECT_TRUE(audio->Audible());
    audio->Suspend(true);
    EXPECT_FALSE(audio->Audible());
    audio->Suspend(false);
    EXPECT_TRUE(audio->Audible());

    audio->Suspend(true);
    source->Pause();  // the player switched the music off meanwhile
    audio->Suspend(false);
    EXPECT_FALSE(audio->Audible());
    EXPECT_EQ(source->State(), AudioState::Paused);

    source->Play();
    EXPECT_TRUE(audio->Audible());
    engine.reset();  // the source goes and takes the music with it
    EXPECT_FALSE(audio->Audible());
}

TEST_F(AudioTest, AClipThatCannotPlayIsReportedOnceAndTheSourceKeepsItsState) {
    std::filesystem::create_directories(root / "assets/audio/folder.ogg");
    ASSERT_EQ(::mkfifo((root / "assets/audio/pipe.ogg").c_str(), 0644), 0);  // opening it would wait for a writer
    struct Case {
        const char* clip;
        std::string why;
    } cases[] = {{"../../etc/passwd", "not a file under audio/"},
                 {"pipe.ogg", (root / "assets/audio/pipe.ogg").string() + ": a FIFO, not a regular file"},
                 {"folder.ogg", (root / "assets/audio/folder.ogg").string() + ": a folder, not a regular file"}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.clip);
        Boot(std::string(R"({"objects": [{"name": "Music", "components": [{"type": "AudioSource", "clip": ")") + c.clip + "\"}]}]}");
        AudioSource* source = &PlugIn();
        source->Play();
        source->Stop();
        source->Play();
        EXPECT_EQ(source->State(), AudioState::Playing);
        EXPECT_FALSE(audio->Audible());
        EXPECT_EQ(CountLines(c.why), 1);
        engine.reset();  // before the device it plays on
    }
}

}  // namespace
}  // namespace qm::test
