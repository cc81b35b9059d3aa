// Level 19, the yard: the press component decides by its element's own name alone.

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "app/Registries.h"
#include "platform/Engine.h"
#include "platform/Registry.h"
#include "support/TempFolder.h"

namespace qm {
namespace {

// One element under the real shell, pressed by finger; the controller has no animals of its
// own here, so nothing else shows a panel.
TEST(Level19, OnlyTheNamesDogAndDog2Win) {
    struct Row {
        const char* name;
        bool wins;
    } rows[] = {
        {"Dog", true}, {"Dog2", true}, {"Cat", false}, {"Hamster2", false},
        {"dog", false}, {"DOG2", false}, {"Dog3", false}, {"Dog ", false}, {"Dog2(Clone)", false},
    };
    Registry registry;
    RegisterAll(registry);
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string("'") + r.name + "'");
        test::TempFolder folder{"Prefabs", "art"};
        folder.Write("scenes/Probe.json", std::string(R"({"objects": [
            {"name": "MainCanvas", "rect": {"stretch": true}, "components": [{"type": "Canvas"}], "children": [
                {"name": ")") + r.name + R"(", "rect": {"pos": [0, 200], "size": [400, 300]},
                 "components": [{"type": "Image"}, {"type": "Level19PointerDown"}]}]},
            {"name": "Level", "components": [{"type": "Level19"}]}]})");
        Engine engine(folder.Config("Probe"), registry);
        engine.Logger().sink = [](LogLevel, const std::string&) {};
        engine.SetViewport(1080, 1920);
        engine.Boot();
        engine.Frame(1 / 60.);

        const TypeInfo* type = registry.Find("Level19");
        auto panel = [&](const char* field) { return std::get<GameObject*>(type->Field(field)->get(nullptr)); };
        ASSERT_TRUE(panel("Win") && panel("GameOver"));
        engine.Pointer(PointerAction::Down, 540, 760);  // the element's centre, y down from the top
        engine.Frame(1 / 60.);
        EXPECT_EQ(panel("Win")->ActiveSelf(), r.wins);
        EXPECT_EQ(panel("GameOver")->ActiveSelf(), !r.wins);
    }
}

}  // namespace
}  // namespace qm
