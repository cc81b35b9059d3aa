#pragma once
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "hints/Hint.h"
#include "hints/registry.h"
#include "services/Ads.h"
#include "engine/registry.h"
#include "services/registry.h"
#include "engine/Ui.h"
#include "support/Harness.h"
#include "support/Probes.h"

namespace qm::test {

// A game on throw-away assets: the real templates and art, the config and scenes of the test.
class AdsWorld : public HarnessTest {
protected:
    AdsWorld() : HarnessTest({"Prefabs", "art"}) {}
    void SetUp() override {
        std::ifstream in(std::filesystem::path(QM_SOURCE_DIR) / "assets/config.json");
        config = nlohmann::json::parse(in);
        std::ifstream table(std::filesystem::path(QM_SOURCE_DIR) / "assets/hints.json");
        hints = nlohmann::json::parse(table);
        WriteScene("Empty", R"({"objects": []})");
        RegisterEngine(registry);
        RegisterServices(registry);
        RegisterHints(registry);
        registry.Add<TapCounter>("TapCounter");
    }

    // A level-like scene: a room and the hint template under the canvas.
    void WriteHintScene(const std::string& name) {
        WriteScene(name, R"({"objects": [{"name": "MainCanvas", "rect": {"stretch": true},
            "components": [{"type": "Canvas"}],
            "children": [{"name": "Room", "rect": {"stretch": true}}, {"template": "Prefabs/Hint"}]}]})");
    }

    // Boots on a scene with the test's config and hint table and runs its first frame, so every
    // Start has run.
    Engine& Boot(const std::string& firstScene = "Empty") {
        Write("config.json", config.dump());
        Write("hints.json", hints.dump());
        return Harness::Boot(firstScene);
    }
    AdService& Ads() { return engine->Service<AdService>(); }
    Hint& TheHint() {
        Hint* h = First<Hint>();
        if (!h) throw std::runtime_error("no Hint in the scene");
        return *h;
    }

    nlohmann::json config;
    nlohmann::json hints;  // the game's own table, which a test may add rooms to
};

}  // namespace qm::test
