// Level 16, the colour lock: of all the pillows' combinations only the painting's opens the
// door, and each pillow's mark follows its tint.

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "app/Registries.h"
#include "platform/Engine.h"
#include "platform/Registry.h"
#include "platform/Ui.h"
#include "support/TempFolder.h"

namespace qm {
namespace {

class Level16Test : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterAll(registry);
        engine = std::make_unique<Engine>(folder.Config("Level16", QM_SOURCE_DIR "/assets"), registry);
        engine->Logger().sink = [](LogLevel, const std::string&) {};
        engine->Boot();
        engine->Frame(1 / 60.);
    }
    void TearDown() override { engine.reset(); }

    Component* Level() const { return engine->Find("Level")->GetByTypeName("Level16"); }
    FieldValue Field(const std::string& name) const { return registry.Find("Level16")->Field(name)->get(Level()); }
    GameObject* Object(const std::string& name) const { return std::get<GameObject*>(Field(name)); }
    long long Int(const std::string& name) const { return std::get<long long>(Field(name)); }
    void Call(const std::string& handler) { registry.Find("Level16")->Handler(handler)->call(Level(), {}); }
    // Taps pillow n until it shows colour index c.
    void Set(int n, int c) {
        while (Int("color" + std::to_string(n)) != c) Call("Button" + std::to_string(n) + "OnClick");
    }
    // The names of the marks pillow n shows after a frame.
    std::string Marks(int n) {
        engine->Frame(1 / 60.);
        std::string shown;
        for (auto& child : Object("Image" + std::to_string(n))->Children())
            if (child->ActiveSelf()) shown += child->Name();
        return shown;
    }

    test::TempFolder folder;
    Registry registry;
    std::unique_ptr<Engine> engine;
};

TEST_F(Level16Test, OnlyGreenRedYellowOpensTheDoor) {
    int opened = 0;
    for (int a = 1; a <= 4; ++a)
        for (int b = 1; b <= 4; ++b)
            for (int c = 1; c <= 4; ++c) {
                Set(1, a), Set(2, b), Set(3, c);
                Call("DoorCloseOnClick");
                bool open = Object("DoorOpen")->ActiveSelf();
                EXPECT_EQ(open, !Object("DoorClose")->ActiveSelf());
                EXPECT_EQ(open, a == 4 && b == 1 && c == 2) << a << b << c;
                if (open) {
                    ++opened;
                    Call("DoorOpenOnClick");
                }
            }
    EXPECT_EQ(opened, 1);
}

TEST_F(Level16Test, TheMarkFollowsTheTintWhateverSetIt) {
    const struct {
        int index;
        const char* mark;
    } rows[] = {{3, "Square"}, {4, "Star"}, {1, "Circle"}, {2, "Triangle"}};
    for (auto& r : rows) {
        Set(2, r.index);
        EXPECT_EQ(Marks(2), r.mark) << r.index;
    }
    EXPECT_EQ(Marks(1), "Square");
    // A tint outside the cycle has no mark.
    Object("Image2")->Get<Image>()->color = {255, 255, 255, 255};
    EXPECT_EQ(Marks(2), "");
}

}  // namespace
}  // namespace qm
