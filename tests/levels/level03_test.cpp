// Level 3, the code lock: what decides the lock is the displays' text, and start-up sets the
// room whatever the scene was authored to show.

#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "RoomTest.h"
#include "flow/SoundCue.h"
#include "engine/Animation.h"
#include "engine/Ui.h"

namespace qm::test {
namespace {

std::string RealScene() {
    std::ifstream in(QM_SOURCE_DIR "/assets/scenes/Level3.json");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void ReplaceAll(std::string& s, const std::string& from, const std::string& to) {
    for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size())) s.replace(at, from.size(), to);
}

// The room as written into the harness's own folder, beside the game's templates and art, so a
// test can change what the scene shows at start.
class Level3Test : public RoomTest {
protected:
    Level3Test() : RoomTest("Level3", {"Prefabs", "art"}) {}
    void Boot(const std::string& scene = RealScene()) {
        WriteScene("Level3", scene);
        Harness::Boot("Level3");
    }

    Text& Display(int n) const { return *Object("text" + std::to_string(n))->Get<Text>(); }
    std::string Lock() const { return Flags({"Locker", "LockerUnlock", "Button5"}); }
};

TEST_F(Level3Test, OnlyTheExactTextsOfTheCodeUnlock) {
    struct Row {
        const char* texts[4];
        bool unlocked;
    } rows[] = {
        {{"4", "7", "2", "6"}, true},
        {{"4", "7", "2", "5"}, false},
        {{"6", "2", "7", "4"}, false},  // read right to left
        {{"1", "4", "8", "7"}, false},  // the first four numbers on the wall
        {{"04", "7", "2", "6"}, false},
        {{"4 ", "7", "2", "6"}, false},
        {{"", "7", "2", "6"}, false},
    };
    Boot();
    for (auto& r : rows) {
        SCOPED_TRACE(std::string(r.texts[0]) + r.texts[1] + r.texts[2] + r.texts[3]);
        for (int n = 1; n <= 4; ++n) Display(n).text = r.texts[n - 1];
        Call("Check");
        EXPECT_EQ(Lock(), r.unlocked ? "011" : "100");
    }
    // The wheel values played no part: they are all still 0.
    for (const char* f : {"a", "b", "c", "d"}) EXPECT_EQ(Int(f), 0) << f;
}

TEST_F(Level3Test, StartUpSetsTheRoomAndTheWheelsStartAt0WhateverTheSceneShows) {
    std::string scene = RealScene();
    ReplaceAll(scene, R"("text": "0")", R"("text": "5")");
    // Locker states, dog and open button authored shown, however the file is laid out.
    scene = std::regex_replace(scene, std::regex(R"("active": false,\s*)"), "");
    ASSERT_EQ(scene.find(R"("text": "0")"), std::string::npos);
    ASSERT_EQ(scene.find(R"("active": false)"), std::string::npos);
    Boot(scene);
    EXPECT_EQ(Flags({"Button1", "Button2", "Button3", "Button4", "Button5"}), "11110");
    EXPECT_EQ(Flags({"Locker", "LockerUnlock", "LockerOpen", "Dog"}), "1000");
    EXPECT_EQ(Display(2).text, "5");

    Call("Button2Click");
    EXPECT_EQ(Display(2).text, "1");
    EXPECT_EQ(Int("b"), 1);
    for (int i = 0; i < 9; ++i) Call("Button2Click");
    EXPECT_EQ(Display(2).text, "0");
    EXPECT_EQ(Int("b"), 0);
}

TEST_F(Level3Test, OpeningHidesEveryButtonAndShowsTheDog) {
    Boot();
    for (int n = 1; n <= 4; ++n) Display(n).text = std::string(1, "4726"[n - 1]);
    Call("Check");
    Call("Button5Click");
    EXPECT_EQ(Flags({"Button1", "Button2", "Button3", "Button4", "Button5"}), "00000");
    EXPECT_EQ(Flags({"Locker", "LockerUnlock", "LockerOpen", "Dog"}), "0011");
}

// A press must answer on the wheel that was pressed and only there (a binding copied from the
// wheel beside it would roll the wrong digit's window), and the digit must still count up.
TEST_F(Level3Test, EachWheelPressRollsAndClicksThatWheelOnly) {
    Boot();
    auto turns = [&](int n) { return Object("Button" + std::to_string(n))->Get<Animator>()->PlayCount("Turn"); };
    auto clicks = [&](int n) { return Object("Button" + std::to_string(n))->Get<SoundCue>()->Plays(); };
    for (int pressed = 1; pressed <= 4; ++pressed) {
        SCOPED_TRACE("wheel " + std::to_string(pressed));
        Tap(*Object("Button" + std::to_string(pressed)));
        for (int n = 1; n <= 4; ++n) {
            int want = n <= pressed ? 1 : 0;
            EXPECT_EQ(turns(n), want) << "wheel " << n;
            EXPECT_EQ(clicks(n), want) << "wheel " << n;
        }
        EXPECT_EQ(Display(pressed).text, "1");
    }
}

// Whatever wrong code is set, a tap on the shut locker answers, and it stays shut.
TEST_F(Level3Test, TheShutLockerRefusesVisiblyAndStaysShut) {
    Boot();
    for (int n = 1; n <= 4; ++n) Call("Button" + std::to_string(n) + "Click");  // 1 1 1 1
    GameObject* locker = Object("Locker");
    Tap(*locker);
    Frames(6);
    EXPECT_EQ(locker->Get<Animator>()->PlayCount("Locked"), 1);
    EXPECT_EQ(locker->Get<SoundCue>()->Plays(), 1);
    EXPECT_TRUE(locker->FindChild("Flash")->ActiveSelf());
    EXPECT_NE(locker->FindChild("Padlock")->rect.localRotation, 0);
    Frames(60);
    EXPECT_FALSE(locker->FindChild("Flash")->ActiveSelf());
    EXPECT_EQ(locker->FindChild("Padlock")->rect.localRotation, 0);
    EXPECT_EQ(Lock(), "100");
}

}  // namespace
}  // namespace qm::test
