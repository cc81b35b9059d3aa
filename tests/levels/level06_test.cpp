// Level 6, the playroom: the box's tap count and the one time the dog jumps out, on the real scene.

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "app/Registries.h"
#include "interaction/DragDrop.h"
#include "platform/Animation.h"
#include "platform/Engine.h"
#include "platform/Registry.h"
#include "support/TempFolder.h"

namespace qm {
namespace {

class Level6Test : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterAll(registry);
        engine = std::make_unique<Engine>(folder.Config("Level6", QM_SOURCE_DIR "/assets"), registry);
        engine->Logger().sink = [](LogLevel, const std::string&) {};
        engine->Boot();
        engine->Frame(1 / 60.);
    }

    Component* Level() const { return engine->Find("Level")->GetByTypeName("Level6"); }
    FieldValue Field(const std::string& name) const { return registry.Find("Level6")->Field(name)->get(Level()); }
    Animator& Player(const std::string& field) const { return *std::get<GameObject*>(Field(field))->Get<Animator>(); }
    void Call(const std::string& handler) {
        engine->Guard(handler.c_str(), [&] { registry.Find("Level6")->Handler(handler)->call(Level(), {}); });
    }

    test::TempFolder folder;
    Registry registry;
    std::unique_ptr<Engine> engine;
};

// Every tap restarts the box from its beginning; the dog is told to play at the tenth tap only.
TEST_F(Level6Test, TheDogPlaysOnceAtTheTenthTap) {
    EXPECT_EQ(std::get<long long>(Field("count")), 0);
    for (int tap = 1; tap <= 12; ++tap) {
        SCOPED_TRACE(tap);
        for (int f = 0; f < 5; ++f) engine->Frame(1 / 60.);  // mid-swing
        Call("BoxOnClick");
        EXPECT_EQ(std::get<long long>(Field("count")), tap);
        EXPECT_EQ(Player("Box").PlayCount("Box"), tap);
        EXPECT_EQ(Player("Box").NormalizedTime(), 0);
        EXPECT_EQ(Player("Dog").PlayCount("Dog"), tap >= 10 ? 1 : 0);
    }
    EXPECT_FALSE(std::get<GameObject*>(Field("Win"))->ActiveSelf());
}

// The level has no drop rule of its own: only the hoop's drop target reacts to a ball.
TEST_F(Level6Test, ListensToNoDrops) {
    EXPECT_EQ(DragDrop::TriggerItemDrop.Count(), 0);
}

}  // namespace
}  // namespace qm
