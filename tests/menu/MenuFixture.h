#pragma once
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <stdlib.h>

#include <gtest/gtest.h>

#include "app/Registries.h"
#include "platform/Screen.h"
#include "platform/Engine.h"
#include "platform/Registry.h"
#include "platform/Settings.h"
#include "support/TempFolder.h"

namespace qm::test {

namespace fs = std::filesystem;

// Counts the taps that reach it, to see what the backdrop lets through.
class TapCounter : public Component {
public:
    int taps = 0;
    static void Describe(Describer<TapCounter>& d) { d.Handler("Hit", &TapCounter::Hit); }
    void Hit() { ++taps; }
};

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
class MenuTest : public ::testing::Test {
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

    void SetUp() override {
        WriteScene("Room", Scene(true));
        WriteScene("Other", Scene(true));
        WriteScene("Silent", Scene(false));
        RegisterAll(registry);
        registry.Add<TapCounter>("TapCounter");
    }
    void TearDown() override { engine.reset(); }

    void WriteScene(const std::string& name, const std::string& text) { folder.Write("scenes/" + name + ".json", text); }
    // A stored setting, as an earlier run left it.
    void Store(const std::string& key, int value) {
        Log log;
        Settings s((dir / "data/settings.json").string(), log);
        s.SetInt(key, value);
        ASSERT_TRUE(s.Save());
    }
    // What a fresh launch would read back.
    std::optional<int> Stored(const std::string& key) {
        Log log;
        Settings s((dir / "data/settings.json").string(), log);
        if (!s.Has(key)) return std::nullopt;
        return s.GetInt(key, 0);
    }

    Engine& Launch(const std::string& scene = "Room") {
        engine.reset();
        engine = std::make_unique<Engine>(folder.Config(scene), registry);
        engine->Logger().echoLevel = LogLevel::Error;
        engine->SetDisplay(&screen);
        engine->Boot();
        Frames();
        return *engine;
    }
    void Frames(int n = 1) {
        for (int i = 0; i < n; ++i) engine->Frame(1 / 60.);
    }
    // Loads a scene as the game would and lets it start.
    void Load(const std::string& scene) {
        engine->LoadScene(scene);
        Frames(2);
    }

    GameObject* Named(const std::string& name) const {
        GameObject* hit = nullptr;
        engine->ForEachObject([&](GameObject& o) { if (!hit && o.Name() == name && !o.Destroying()) hit = &o; });
        return hit;
    }
    template <class T>
    T* First() const {
        T* hit = nullptr;
        engine->ForEachObject([&](GameObject& o) { if (!hit) hit = o.Get<T>(); });
        return hit;
    }
    // A tap at the centre of an object, through the event system, as a finger would.
    void Tap(const std::string& name) {
        GameObject* o = Named(name);
        ASSERT_TRUE(o) << name;
        Rect r = engine->ViewportRect(*o);
        float x = r.x + r.w / 2, y = r.y + r.h / 2;
        engine->Pointer(PointerAction::Down, x, y);
        Frames();
        engine->Pointer(PointerAction::Up, x, y);
        Frames();
    }
    bool Logged(const std::string& text) const { return engine->Logger().Contains(text); }
    int CountLines(const std::string& text) const {
        int n = 0;
        for (auto& line : engine->Logger().Tail()) n += line.find(text) != std::string::npos;
        return n;
    }

    TempFolder folder{"Prefabs", "art", "audio"};
    const fs::path& dir = folder.dir;
    Registry registry;
    FakeScreen screen;
    std::unique_ptr<Engine> engine;
};

}  // namespace qm::test
