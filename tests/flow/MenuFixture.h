#pragma once
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "flow/registry.h"
#include "engine/Screen.h"
#include "engine/registry.h"
#include "services/registry.h"
#include "support/Harness.h"
#include "support/Probes.h"

namespace qm::test {

namespace fs = std::filesystem;

// A screen of any size whose pixels are a gradient; it notes when it was read.
class FakeScreen : public Screen {
public:
    int width = 1080, height = 1920;
    bool readable = true;
    std::function<void()> onRead;
    int reads = 0;

    int Width() const override { return width; }
    int Height() const override { return height; }
    bool ReadPixels(RgbImage& out) override {
        if (!readable) return false;
        ++reads;
        if (onRead) onRead();
        for (size_t i = 0; i < out.pixels.size(); ++i) out.pixels[i] = static_cast<uint8_t>(i * 7);
        return true;
    }
    // Not a real PNG: the size and the pixel count, enough to tell two captures apart.
    bool EncodePng(const RgbImage& image, std::vector<uint8_t>& out, std::string&) override {
        std::string s = "PNG " + std::to_string(image.width) + "x" + std::to_string(image.height) + " " +
                        std::to_string(image.pixels.size());
        out.assign(s.begin(), s.end());
        return true;
    }
};

// The game's own templates (menu, music, share sheet) on throw-away scenes and folders.
//
// Scene "Room":
//   MainCanvas (Canvas)
//     Room
//       RoomButton  (TapCounter, a button at the lower left, outside the menu panel)
//     Menu          (Prefabs/Menu)
//   Music           (Prefabs/Music)
// Scene "Other": the same, with a second music object; scene "Silent": no music at all.
class MenuTest : public HarnessTest {
protected:
    static constexpr const char* kRoomButton = R"({"name": "RoomButton",
        "rect": {"anchor": [0, 0], "pos": [150, 150], "size": [200, 200]},
        "components": [{"type": "Image"}, {"type": "TapCounter"},
                       {"type": "Button", "onClick": [{"target": "MainCanvas/Room/RoomButton", "call": "TapCounter.Hit"}]}]})";

    static std::string Scene(bool withMusic) {
        std::string s = R"({"objects": [{"name": "MainCanvas", "rect": {"stretch": true}, "components": [{"type": "Canvas"}],
            "children": [{"name": "Room", "rect": {"stretch": true}, "children": [)" +
                        std::string(kRoomButton) + R"(]}, {"template": "Prefabs/Menu"}]})";
        if (withMusic) s += R"(, {"template": "Prefabs/Music"})";
        return s + "]}";
    }

    MenuTest() : HarnessTest({"Prefabs", "art", "audio"}) {}
    void SetUp() override {
        WriteScene("Room", Scene(true));
        WriteScene("Other", Scene(true));
        WriteScene("Silent", Scene(false));
        RegisterEngine(registry);
        RegisterServices(registry);
        RegisterFlow(registry);
        registry.Add<TapCounter>("TapCounter");
    }

    // A fresh launch on the fake screen, as the player starts the game again.
    Engine& Launch(const std::string& scene = "Room") { return Boot(scene, {.display = &screen}); }

    FakeScreen screen;
};

}  // namespace qm::test
