// Level 15: whether the water was hot is read when the melting ends, not when the kettle is
// poured; and the dog cannot be pulled out without its ice.

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "app/Registries.h"
#include "interaction/DragDrop.h"
#include "platform/Engine.h"
#include "platform/Registry.h"
#include "support/TempFolder.h"

namespace qm {
namespace {

struct NoRefs : RefResolver {
    explicit NoRefs(const Registry& r) : registry(r) {}
    GameObject* Resolve(const std::string&) override { return nullptr; }
    const Registry& Types() const override { return registry; }
    const Registry& registry;
};

class Level15Test : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterAll(registry);
        engine = std::make_unique<Engine>(folder.Config("Level15", QM_SOURCE_DIR "/assets"), registry);
        engine->Logger().sink = [](LogLevel, const std::string&) {};
        engine->Boot();
        engine->Frame(1 / 60.);
    }
    void TearDown() override { engine.reset(); }

    const TypeInfo& Type() const { return *registry.Find("Level15"); }
    Component* Level() const { return engine->Find("Level")->GetByTypeName("Level15"); }
    FieldValue Field(const std::string& name) const { return Type().Field(name)->get(Level()); }
    GameObject* Object(const std::string& name) const { return std::get<GameObject*>(Field(name)); }
    void SetHeat(int flag) {
        NoRefs refs(registry);
        Type().Field("HeaterFlag")->set(Level(), flag, refs);
    }
    void Call(const std::string& handler) { Type().Handler(handler)->call(Level(), {}); }
    void Run(double seconds) {
        for (double t = 0; t < seconds; t += 1 / 60.) engine->Frame(1 / 60.);
    }
    // Pours a kettle of water over the ice, as a drop from the bar would.
    void Pour() {
        GameObject* item = engine->Instantiate(*engine->LoadTemplate("Prefabs/ItemKettle2"));
        item->SetName("ItemKettle2");
        DragDrop::TriggerItemDrop.Raise(item, Object("Screen1Ice"));
    }

    test::TempFolder folder;
    Registry registry;
    std::unique_ptr<Engine> engine;
};

TEST_F(Level15Test, TheHeatIsReadWhenTheMeltingEnds) {
    Call("Freezer1OnClick");
    Call("DogOnClick");
    ASSERT_EQ(Object("Screen1Ice")->Name(), "Ice2");
    Pour();
    EXPECT_TRUE(Object("MeltProgressBar")->ActiveSelf());
    Run(0.5);
    SetHeat(2);  // hot by the time the bar ends, though cold when poured
    Run(1.5);
    EXPECT_FALSE(Object("MeltProgressBar")->ActiveSelf());
    EXPECT_FALSE(Object("Screen1Ice")->ActiveSelf());
    Run(1.5);
    EXPECT_FALSE(Object("GameOver")->ActiveSelf());
}

TEST_F(Level15Test, WaterThatCooledBeforeTheEndMeltsNothing) {
    Call("Freezer1OnClick");
    Call("DogOnClick");
    SetHeat(2);
    Pour();
    Run(0.5);
    SetHeat(1);
    Run(1.5);
    EXPECT_TRUE(Object("Screen1Ice")->ActiveSelf());
    EXPECT_FALSE(Object("GameOver")->ActiveSelf());
    Run(1.1);
    EXPECT_TRUE(Object("GameOver")->ActiveSelf());
}

TEST_F(Level15Test, WithoutItsIceTheDogIsNeitherPulledOutNorWon) {
    Call("Freezer1OnClick");
    Object("Screen1Ice")->SetActive(false);
    Call("DogOnClick");
    EXPECT_FALSE(std::get<bool>(Field("DogOut")));
    EXPECT_NE(Object("Screen1Ice")->Name(), "Ice2");
    EXPECT_FALSE(Object("Win")->ActiveSelf());
    // A pour on the ice under its first name does nothing.
    Object("Screen1Ice")->SetActive(true);
    Pour();
    EXPECT_FALSE(Object("MeltProgressBar")->ActiveSelf());
}

}  // namespace
}  // namespace qm
