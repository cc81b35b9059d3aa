// Level 13, the window: which animal a ring brings, on the real scene.

#include <map>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "app/Registries.h"
#include "platform/Engine.h"
#include "platform/Registry.h"
#include "support/TempFolder.h"

namespace qm {
namespace {

// The draw maps 1 to the dog, 2 to the cat and both 3 and 4 to the hamster; over many rings
// the hamster must come about twice as often as either of the others, and never two at once.
TEST(Level13, TheHamsterComesHalfTheTime) {
    Registry registry;
    RegisterAll(registry);
    test::TempFolder folder;
    EngineConfig config = folder.Config("Level13", QM_SOURCE_DIR "/assets");
    config.seed = 13;
    Engine engine(config, registry);
    engine.Logger().sink = [](LogLevel, const std::string&) {};
    engine.Boot();
    engine.Frame(1 / 60.);

    const TypeInfo* type = registry.Find("Level13");
    Component* level = engine.Find("Level")->GetByTypeName("Level13");
    auto animal = [&](const char* field) { return std::get<GameObject*>(type->Field(field)->get(level)); };

    std::map<std::string, int> seen;
    const int rings = 600;
    for (int i = 0; i < rings; ++i) {
        engine.Guard("ring", [&] { type->Handler("PlayAnimation")->call(level, {}); });
        int shown = 0;
        for (const char* a : {"Dog", "Cat", "Hamster"})
            if (animal(a)->ActiveSelf()) {
                ++seen[a];
                ++shown;
            }
        ASSERT_EQ(shown, 1) << "ring " << i;
        for (int f = 0; f < 61; ++f) engine.Frame(1 / 60.);
        ASSERT_EQ(std::get<bool>(type->Field("flag")->get(level)), false) << "ring " << i;
    }
    EXPECT_EQ(seen["Dog"] + seen["Cat"] + seen["Hamster"], rings);
    EXPECT_NEAR(seen["Hamster"] / double(rings), 0.5, 0.06);
    EXPECT_NEAR(seen["Dog"] / double(rings), 0.25, 0.06);
    EXPECT_NEAR(seen["Cat"] / double(rings), 0.25, 0.06);
}

}  // namespace
}  // namespace qm
