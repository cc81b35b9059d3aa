// The in-level menu and the one music object, on the game's own Menu and Music templates.

#include "flow/BGSound.h"
#include "flow/Menu.h"
#include "flow/SoundCue.h"
#include "MenuFixture.h"
#include "engine/Audio.h"

namespace qm::test {
namespace {

// Drives the menu and music templates through simulated taps on freshly launched scenes, then
// checks object visibility, the playing state and the stored settings. Launch comes first in each
// test, because the helpers look their objects up in the running engine. Settings stored before a
// launch are what that launch starts from, and a second launch in the same test plays the part of
// restarting the game. The helpers look things up anew on each call, so they keep working after a
// relaunch or scene load has replaced the objects.
class MenuFlow : public MenuTest {
protected:
    Menu& TheMenu() { return *First<Menu>(); }
    AudioSource* Music() {
        BGSound* music = BGSound::Instance();
        return music ? music->Owner().Get<AudioSource>() : nullptr;
    }
    // An empty reference also counts as not shown, so a false result alone does not prove that the
    // field is bound.
    bool Shown(const Ref<GameObject>& o) { return o && o->ActiveSelf(); }
};

TEST_F(MenuFlow, TemplateBindsEveryFieldAndStartsClosed) {
    Launch();
    EXPECT_FALSE(engine->Logger().Contains("Prefabs/Menu")) << engine->Logger().Tail().back();
    Menu& m = TheMenu();
    // Checked before the two closed-state checks below, which an unbound field would pass as well.
    for (auto* field : {&m.GameObjectMenu, &m.GameObjectSoundOn, &m.GameObjectSoundOff, &m.Black}) EXPECT_TRUE(*field);
    EXPECT_FALSE(Shown(m.Black));
    EXPECT_FALSE(Shown(m.GameObjectMenu));
    // The menu button sits in the top-left corner, big enough for a thumb.
    Rect button = engine->ViewportRect(*Named("ButtonMenu"));
    EXPECT_GE(button.w, 150);
    // The button's centre must lie in the first quarter of each axis: x under 270 and y under 480
    // on the 1080x1920 screen.
    EXPECT_LT(button.x + button.w / 2, 1080 / 4);
    EXPECT_LT(button.y + button.h / 2, 1920 / 4);
}

// The sound button follows the stored setting each time the menu opens, not the music.
TEST_F(MenuFlow, OpenShowsTheSoundButtonOfTheSetting) {
    struct Case {
        std::optional<int> stored;
        bool soundOn;
    };
    // Only an absent value and exactly 1 mean on; 7 and -1 count as off, just like 0.
    for (Case c : {Case{std::nullopt, true}, Case{1, true}, Case{0, false}, Case{7, false}, Case{-1, false}}) {
        SCOPED_TRACE(c.stored ? std::to_string(*c.stored) : "absent");
        if (c.stored) Store("BGSound", *c.stored);
        else fs::remove(dir / "data/settings.json");
        Launch();
        EXPECT_EQ(Music()->IsPlaying(), c.soundOn);
        Tap("ButtonMenu");
        Menu& m = TheMenu();
        EXPECT_TRUE(Shown(m.Black));
        EXPECT_TRUE(Shown(m.GameObjectMenu));
        EXPECT_EQ(Shown(m.GameObjectSoundOn), c.soundOn);
        EXPECT_EQ(Shown(m.GameObjectSoundOff), !c.soundOn);
        Tap("ButtonClose");
        EXPECT_FALSE(Shown(m.Black));
        EXPECT_FALSE(Shown(m.GameObjectMenu));
    }
}

TEST_F(MenuFlow, BackdropKeepsTapsFromTheRoom) {
    Launch();
    auto* room = Named("RoomButton")->Get<TapCounter>();
    Tap("RoomButton");
    EXPECT_EQ(room->taps, 1);
    Tap("ButtonMenu");
    // The room button lies outside the menu panel, so only the backdrop can stop this tap. The
    // count must stay at 1, and reach 2 once closing has taken the backdrop away.
    Tap("RoomButton");
    EXPECT_EQ(room->taps, 1);
    Tap("ButtonClose");
    Tap("RoomButton");
    EXPECT_EQ(room->taps, 2);
}

TEST_F(MenuFlow, SoundButtonsSwitchTheMusicAndStoreIt) {
    Launch();
    Tap("ButtonMenu");
    // The button named for sound on is the one shown while music plays, so tapping it switches the
    // music off and brings up its counterpart.
    Tap("GameObjectSoundOn");
    EXPECT_EQ(Music()->State(), AudioState::Paused);
    EXPECT_EQ(Stored("BGSound"), 0);
    EXPECT_FALSE(Named("GameObjectSoundOn")->ActiveSelf());
    EXPECT_TRUE(Named("GameObjectSoundOff")->ActiveSelf());

    Tap("GameObjectSoundOff");
    EXPECT_EQ(Music()->State(), AudioState::Playing);
    EXPECT_EQ(Stored("BGSound"), 1);
    EXPECT_TRUE(Named("GameObjectSoundOn")->ActiveSelf());
    EXPECT_FALSE(Named("GameObjectSoundOff")->ActiveSelf());
}

TEST_F(MenuFlow, SoundButtonsWithoutMusicChangeNothing) {
    // Stored up front so that an unwanted write of 0 would show up against the 1.
    Store("BGSound", 1);
    Launch("Silent");
    ASSERT_EQ(BGSound::Instance(), nullptr);
    Tap("ButtonMenu");
    Tap("GameObjectSoundOn");
    EXPECT_EQ(Stored("BGSound"), 1);
    EXPECT_TRUE(Named("GameObjectSoundOn")->ActiveSelf());
    EXPECT_FALSE(Named("GameObjectSoundOff")->ActiveSelf());
}

TEST_F(MenuFlow, MusicOffSurvivesARelaunch) {
    Launch();
    Tap("ButtonMenu");
    Tap("GameObjectSoundOn");
    Launch();
    EXPECT_EQ(Music()->State(), AudioState::Paused);
    // The sound buttons are brought in line with the setting when the menu opens, so it has to be
    // opened before they are checked.
    Tap("ButtonMenu");
    EXPECT_TRUE(Named("GameObjectSoundOff")->ActiveSelf());
    EXPECT_FALSE(Named("GameObjectSoundOn")->ActiveSelf());
}

// The first music object plays on through every load; every later one removes itself
// without touching the setting.
TEST_F(MenuFlow, OneMusicObjectForTheWholeRun) {
    WriteScene("Twice", R"({"objects": [{"template": "Prefabs/Music"}, {"template": "Prefabs/Music"}]})");
    Launch("Twice");
    BGSound* first = BGSound::Instance();
    ASSERT_TRUE(first);
    // This reference turns empty when its object is destroyed, so it proves survival where an
    // equal address alone might not.
    Ref<GameObject> firstObject(&first->Owner());
    EXPECT_EQ(firstObject->Parent(), &engine->PersistentRoot());
    int musicObjects = 0;
    engine->ForEachObject([&](GameObject& o) { musicObjects += o.Get<BGSound>() != nullptr; });
    EXPECT_EQ(musicObjects, 1);
    EXPECT_FALSE(Stored("BGSound"));

    // Each of these scenes brings its own music object, so every load makes a newcomer that has to
    // give way to the first.
    for (const char* scene : {"Room", "Other", "Room"}) {
        Load(scene);
        EXPECT_EQ(BGSound::Instance(), first) << scene;
        EXPECT_TRUE(firstObject);
        EXPECT_TRUE(Music()->IsPlaying());
    }
}

TEST_F(MenuFlow, RetryReloadsTheLevelAndKeepsTheMusic) {
    Store("MaxLevel", 4);
    Launch();
    BGSound* music = BGSound::Instance();
    Ref<GameObject> roomButton(Named("RoomButton"));
    Tap("ButtonMenu");
    Tap("ButtonRetry");
    // Lets the reload go through; the old room button's reference is empty only after that.
    Frames();
    EXPECT_EQ(engine->ActiveSceneName(), "Room");
    EXPECT_FALSE(roomButton);  // a fresh copy of the scene
    EXPECT_TRUE(Named("RoomButton"));
    EXPECT_EQ(BGSound::Instance(), music);
    EXPECT_TRUE(Music()->IsPlaying());
    EXPECT_EQ(Stored("MaxLevel"), 4);
    EXPECT_FALSE(Stored("BGSound"));
}

TEST_F(MenuFlow, StageSelectAndNamedScenes) {
    WriteScene("Menu", R"({"objects": []})");
    struct Case {
        std::function<void(Menu&)> press;
        std::string scene;
    };
    // A leading "Scenes/" is accepted, but unknown names, paths that climb out of the folder and
    // the empty name leave the player in Room.
    const Case cases[] = {
        {[](Menu& m) { m.ButtonOtherStagesClick(); }, "Menu"},
        {[](Menu& m) { m.ButtonClick("Other"); }, "Other"},
        {[](Menu& m) { m.ButtonClick("Scenes/Other"); }, "Other"},
        {[](Menu& m) { m.ButtonClick("Nowhere"); }, "Room"},
        {[](Menu& m) { m.ButtonClick("../assets/scenes/Other"); }, "Room"},
        {[](Menu& m) { m.ButtonClick(""); }, "Room"},
    };
    for (const Case& c : cases) {
        // Each case starts again from Room; otherwise a refused name would be judged against the
        // scene the previous case had loaded.
        Launch();
        c.press(TheMenu());
        Frames(2);
        EXPECT_EQ(engine->ActiveSceneName(), c.scene);
    }
    EXPECT_TRUE(Logged("no scene named ''"));
}

// A room's cue sounds beside the music, and follows the music switch as the music does.
TEST_F(MenuFlow, RoomCuesFollowTheMusicSwitch) {
    struct Device : AudioDevice {
        std::vector<std::string> effects;
        void Play(AudioSource&) override {}
        void Pause(AudioSource&) override {}
        void Stop(AudioSource&) override {}
        void PlayEffect(const std::string& clip, float) override { effects.push_back(clip); }
    } device;
    WriteScene("Cue", R"({"objects": [{"name": "MainCanvas", "rect": {"stretch": true}, "components": [{"type": "Canvas"}],
        "children": [{"name": "Knock", "rect": {"size": [300, 300]},
                      "components": [{"type": "Image"}, {"type": "SoundCue", "Clip": "sfx/knock.ogg"},
                                     {"type": "Button", "onClick": [{"target": "MainCanvas/Knock", "call": "SoundCue.Play"}]}]},
                     {"template": "Prefabs/Menu"}]},
        {"template": "Prefabs/Music"}]})");
    Launch("Cue");
    // Launch boots the engine, so the recording device can only be attached afterwards.
    engine->SetAudio(&device);
    Tap("Knock");
    EXPECT_EQ(device.effects, std::vector<std::string>{"sfx/knock.ogg"});
    EXPECT_TRUE(Music()->IsPlaying());  // a cue never takes the music's place

    Tap("ButtonMenu");
    Tap("GameObjectSoundOn");  // music off
    // With the menu still open the backdrop would swallow the next tap, and the cue would stay
    // silent for the wrong reason.
    Tap("ButtonClose");
    Tap("Knock");
    EXPECT_EQ(device.effects.size(), 1u);
    // A cue held back by the switch is not counted as a play either.
    EXPECT_EQ(Named("Knock")->Get<SoundCue>()->Plays(), 1);
    // The device is local to this test while the engine belongs to the fixture and outlives it, so
    // it is detached before it goes out of scope.
    engine->SetAudio(nullptr);
}

}  // namespace
}  // namespace qm::test
