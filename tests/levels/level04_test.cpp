// Level 4, the photos: only photo 1's taps count towards its fall, and after the fall it
// ignores taps; the snoring's button shakes it without counting.

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "app/Registries.h"
#include "platform/Animation.h"
#include "platform/Engine.h"
#include "platform/Registry.h"
#include "support/TempFolder.h"

namespace qm {
namespace {

class Level4Test : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterAll(registry);
        engine = std::make_unique<Engine>(folder.Config("Level4", QM_SOURCE_DIR "/assets"), registry);
        engine->Logger().sink = [](LogLevel, const std::string&) {};
        engine->Boot();
        engine->Frame(1 / 60.);
    }
    void TearDown() override { engine.reset(); }

    Component* Level() const { return engine->Find("Level")->GetByTypeName("Level4"); }
    FieldValue Field(const std::string& name) const { return registry.Find("Level4")->Field(name)->get(Level()); }
    long long Int(const std::string& name) const { return std::get<long long>(Field(name)); }
    int Plays(const std::string& field, const std::string& state) const {
        return std::get<GameObject*>(Field(field))->Get<Animator>()->PlayCount(state);
    }
    void Call(const std::string& handler) { registry.Find("Level4")->Handler(handler)->call(Level(), {}); }

    test::TempFolder folder;
    Registry registry;
    std::unique_ptr<Engine> engine;
};

TEST_F(Level4Test, TheFifthTapOnPhoto1DropsItAndLaterTapsAreIgnored) {
    // Taps on the other photos and the snoring in between change nothing of photo 1's count.
    Call("Photo2Click");
    Call("Photo3Click");
    Call("Photo3Click");
    GameObject* snore = engine->Find("Snore");
    ASSERT_TRUE(snore);
    registry.Find("Photo1Drop")->Handler("Photo1OnClick")->call(snore->GetByTypeName("Photo1Drop"), {});
    EXPECT_EQ(Int("count1"), 0);
    EXPECT_EQ(Plays("Photo1", "Photo1"), 1);

    for (int tap = 1; tap <= 4; ++tap) Call("Photo1Click");
    EXPECT_EQ(Int("count1"), 4);
    EXPECT_FALSE(std::get<bool>(Field("drop")));
    EXPECT_EQ(Plays("Dog", "Dog"), 0);

    Call("Photo1Click");
    EXPECT_EQ(Int("count1"), 5);
    EXPECT_TRUE(std::get<bool>(Field("drop")));
    EXPECT_EQ(Plays("Photo1", "Photo1Drop"), 1);
    EXPECT_EQ(Plays("Dog", "Dog"), 1);

    Call("Photo1Click");
    Call("Photo2Click");
    EXPECT_EQ(Int("count1"), 5);
    EXPECT_EQ(Plays("Photo1", "Photo1"), 5);  // four taps and the snoring
    EXPECT_EQ(Plays("Photo1", "Photo1Drop"), 1);
    EXPECT_EQ(Int("count2"), 2);
    EXPECT_EQ(Int("count3"), 2);
    EXPECT_EQ(Plays("Photo2", "Photo2"), 2);
    EXPECT_EQ(Plays("Dog", "Dog"), 1);
}

}  // namespace
}  // namespace qm
