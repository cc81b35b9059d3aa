// Level 15: whether the water was hot is read when the melting ends, not when the kettle is
// poured; the dog cannot be pulled out without its ice; and the kettle and the ice show the
// player what the heat was.

#include <string>

#include <gtest/gtest.h>

#include "RoomTest.h"
#include "flow/SoundCue.h"
#include "engine/Animation.h"
#include "engine/Ui.h"

namespace qm::test {
namespace {

struct NoRefs : RefResolver {
    explicit NoRefs(const Registry& r) : registry(r) {}
    GameObject* Resolve(const std::string&) override { return nullptr; }
    const Registry& Types() const override { return registry; }
    const Registry& registry;
};

class Level15Test : public RoomTest {
protected:
    Level15Test() : RoomTest("Level15") {}
    void SetUp() override {
        RoomTest::SetUp();
        Boot();
    }

    void SetHeat(int flag) {
        NoRefs refs(registry);
        registry.Find(level)->Field("HeaterFlag")->set(First(level), flag, refs);
    }
    // Pours a kettle of water over the ice, as a drop from the bar would.
    void Pour() {
        GameObject* item = engine->Instantiate(*engine->LoadTemplate("Prefabs/ItemKettle2"));
        item->SetName("ItemKettle2");
        DragDrop::TriggerItemDrop.Raise(item, Object("Screen1Ice"));
    }
    // The kettle with water put on the heater from the bar.
    void PutOnHeater() {
        GameObject* item = engine->Instantiate(*engine->LoadTemplate("Prefabs/ItemKettle2"));
        item->SetName("ItemKettle2");
        DragDrop::TriggerItemDrop.Raise(item, Named("KettleDrop"));
    }
    GameObject* Part(const std::string& field, const std::string& child) { return Object(field)->FindChild(child); }
    int CuePlays(const std::string& cue) { return Named("Feedback")->FindChild(cue)->Get<SoundCue>()->Plays(); }
    // Which of the kettles with water steam, as 0s and 1s: on the heater, under the tap, pouring.
    std::string Steaming() {
        std::string out;
        for (const char* f : {"Screen2KettleWithWater", "Screen3KettleWithWater", "Screen1KettleWithWater"})
            out += Part(f, "Steam")->ActiveSelf() && !Part(f, "ColdBadge")->ActiveSelf() ? '1' : '0';
        return out;
    }
};

TEST_F(Level15Test, TheHeatIsReadWhenTheMeltingEnds) {
    Call("Freezer1OnClick");
    Call("DogOnClick");
    ASSERT_EQ(Object("Screen1Ice")->Name(), "Ice2");
    Pour();
    EXPECT_TRUE(Active("MeltProgressBar"));
    Seconds(0.5);
    SetHeat(2);  // hot by the time the bar ends, though cold when poured
    Seconds(1.5);
    EXPECT_FALSE(Active("MeltProgressBar"));
    EXPECT_FALSE(Active("Screen1Ice"));
    Seconds(1.5);
    EXPECT_FALSE(Active("GameOver"));
}

TEST_F(Level15Test, WaterThatCooledBeforeTheEndMeltsNothing) {
    Call("Freezer1OnClick");
    Call("DogOnClick");
    SetHeat(2);
    Pour();
    Seconds(0.5);
    SetHeat(1);
    Seconds(1.5);
    EXPECT_TRUE(Active("Screen1Ice"));
    EXPECT_FALSE(Active("GameOver"));
    Seconds(1.1);
    EXPECT_TRUE(Active("GameOver"));
}

TEST_F(Level15Test, WithoutItsIceTheDogIsNeitherPulledOutNorWon) {
    Call("Freezer1OnClick");
    Object("Screen1Ice")->SetActive(false);
    Call("DogOnClick");
    EXPECT_FALSE(Flag("DogOut"));
    EXPECT_NE(Object("Screen1Ice")->Name(), "Ice2");
    EXPECT_FALSE(Active("Win"));
    // A pour on the ice under its first name does nothing.
    Object("Screen1Ice")->SetActive(true);
    Pour();
    EXPECT_FALSE(Active("MeltProgressBar"));
}

// The kettle looks hot only once a heating has run to its end, everywhere it can stand, and the
// whistle sounds once; the heater going on with no kettle, or off and on again, changes nothing.
TEST_F(Level15Test, TheKettleLooksHotOnceHeatingHasRun) {
    Call("Heater1OnClick");
    Call("Heater2OnClick");
    Frames(2);
    EXPECT_EQ(Steaming(), "000");
    PutOnHeater();
    Call("Heater1OnClick");
    Seconds(0.5);
    ASSERT_EQ(Int("HeaterFlag"), 1);
    EXPECT_EQ(Steaming(), "000");
    EXPECT_EQ(CuePlays("WhistleCue"), 0);
    Call("Screen2KettleWithWaterOnClick");  // refused while heating
    Seconds(1.5);
    ASSERT_EQ(Int("HeaterFlag"), 2);
    EXPECT_EQ(Steaming(), "111");
    EXPECT_TRUE(Part("Screen2KettleWithWater", "Glow")->ActiveSelf());
    EXPECT_EQ(CuePlays("WhistleCue"), 1);
    Call("Heater2OnClick");
    Call("Heater1OnClick");
    Seconds(2);
    EXPECT_EQ(Steaming(), "111");
    EXPECT_EQ(CuePlays("WhistleCue"), 1);
    // Taken into the bar it stays warm there, and in the popup, frame after frame.
    Call("Screen2KettleWithWaterOnClick");
    Frames(3);
    const Color32 warm{255, 160, 130, 255};
    EXPECT_EQ(Named("ItemKettle2")->Get<Image>()->color, warm);
    EXPECT_EQ(Named("ItemKettle2(Clone)")->Get<Image>()->color, warm);
}

// A pour that leaves the ice standing frosts it over, makes it and the dog shiver and puffs cold
// before the panel; a pour that melts it shows none of that.
TEST_F(Level15Test, AColdPourShowsWhyBeforeTheGameIsOver) {
    const struct {
        bool heated;
        bool chill;
    } rows[] = {{false, true}, {true, false}};
    for (auto& r : rows) {
        Load("Level15");
        if (r.heated) {
            PutOnHeater();
            Call("Heater1OnClick");
            Seconds(2);
        }
        Call("Freezer1OnClick");
        Call("DogOnClick");
        Seconds(0.7);
        Pour();
        Seconds(1.0);
        EXPECT_FALSE(Part("Screen1Ice", "Brr")->ActiveSelf()) << r.heated;  // not while pouring
        Seconds(0.8);
        EXPECT_EQ(Part("Screen1Ice", "Frost")->ActiveSelf(), r.chill) << r.heated;
        EXPECT_EQ(Part("Screen1Ice", "Brr")->ActiveSelf(), r.chill) << r.heated;
        EXPECT_EQ(Object("Screen1Dog")->Get<Animator>()->PlayCount("Shiver"), r.chill ? 1 : 0) << r.heated;
        EXPECT_EQ(CuePlays("BrrCue"), r.chill ? 1 : 0) << r.heated;
        EXPECT_FALSE(Active("GameOver")) << r.heated;
        Seconds(1.1);
        EXPECT_EQ(Active("GameOver"), r.chill) << r.heated;
    }
}

}  // namespace
}  // namespace qm::test
