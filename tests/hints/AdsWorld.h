#pragma once
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/Registries.h"
#include "hints/Hint.h"
#include "platform/Ads.h"
#include "platform/Engine.h"
#include "platform/Ui.h"
#include "support/TempFolder.h"

namespace qm::test {

// Counts button presses, to see whether a tap reached the game.
class TapCounter : public Component {
public:
    int taps = 0;
    static void Describe(Describer<TapCounter>& d) { d.Handler("Hit", &TapCounter::Hit); }
    void Hit() { ++taps; }
};

// A game on throw-away assets: the real templates and art, the config and scenes of the test.
class AdsWorld : public ::testing::Test {
protected:
    void SetUp() override {
        std::ifstream in(std::filesystem::path(QM_SOURCE_DIR) / "assets/config.json");
        config = nlohmann::json::parse(in);
        WriteScene("Empty", R"({"objects": []})");
        RegisterAll(registry);
        registry.Add<TapCounter>("TapCounter");
    }
    void TearDown() override { engine.reset(); }

    void WriteScene(const std::string& name, const std::string& json) { folder.Write("scenes/" + name + ".json", json); }
    // A level-like scene: a room and the hint template under the canvas.
    void WriteHintScene(const std::string& name) {
        WriteScene(name, R"({"objects": [{"name": "MainCanvas", "rect": {"stretch": true},
            "components": [{"type": "Canvas"}],
            "children": [{"name": "Room", "rect": {"stretch": true}}, {"template": "Prefabs/Hint"}]}]})");
    }

    // Boots on a scene and runs its first frame, so every Start has run.
    Engine& Boot(const std::string& firstScene = "Empty") {
        folder.Write("config.json", config.dump());
        engine = std::make_unique<Engine>(folder.Config(firstScene), registry);
        engine->Logger().sink = [](LogLevel, const std::string&) {};
        engine->Boot();
        Frames(1);
        return *engine;
    }
    void Frames(int n) {
        for (int k = 0; k < n; ++k) engine->Frame(1.0 / 60);
    }
    void Seconds(double s) { Frames(static_cast<int>(std::ceil(s * 60 - 1e-9))); }
    AdService& Ads() { return engine->Ads(); }

    // Press and release at the centre of an object's on-screen rectangle.
    void Tap(const GameObject& o) {
        Rect r = engine->ViewportRect(o);
        float x = r.x + r.w / 2, y = r.y + r.h / 2;
        engine->Pointer(PointerAction::Down, x, y);
        Frames(1);
        engine->Pointer(PointerAction::Up, x, y);
        Frames(1);
    }
    GameObject* Named(const std::string& name) {
        GameObject* hit = nullptr;
        engine->ForEachObject([&](GameObject& o) { if (!hit && o.Name() == name) hit = &o; });
        return hit;
    }
    Hint& TheHint() {
        Hint* h = nullptr;
        engine->ForEachObject([&](GameObject& o) { if (!h) h = o.Get<Hint>(); });
        if (!h) throw std::runtime_error("no Hint in the scene");
        return *h;
    }

    TempFolder folder{"Prefabs", "art"};
    const std::filesystem::path& dir = folder.dir;
    nlohmann::json config;
    Registry registry;
    std::unique_ptr<Engine> engine;
};

}  // namespace qm::test
