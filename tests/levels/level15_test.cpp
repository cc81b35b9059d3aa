// Level 15: whether the water was hot is read when the melting ends, not when the kettle is
// poured; and the dog cannot be pulled out without its ice.

#include <string>

#include <gtest/gtest.h>

#include "RoomTest.h"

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

}  // namespace
}  // namespace qm::test
