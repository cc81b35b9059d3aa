#pragma once
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <stdexcept>
#include <string>

#include "engine/Engine.h"

namespace qm::test {

// One test's own assets, settings and cache folder, gone with the object. The game's own
// templates, art or sound can be linked in, so a test scene uses the real ones.
class TempFolder {
public:
    explicit TempFolder(std::initializer_list<const char*> shared = {}) {
        namespace fs = std::filesystem;
        std::string pattern = (fs::temp_directory_path() / "quillmoor-test-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
        dir = pattern;
        fs::create_directories(dir / "assets/scenes");
        for (const char* s : shared) fs::create_directory_symlink(fs::path(QM_SOURCE_DIR) / "assets" / s, dir / "assets" / s);
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // Writes a file under assets/ ("scenes/Room.json", "Prefabs/Card.json").
    void Write(const std::string& relative, const std::string& text) const {
        auto path = dir / "assets" / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << text;
    }

    // An engine configuration on this folder; assetsDir may point elsewhere (the real assets).
    EngineConfig Config(const std::string& firstScene, const std::string& assetsDir = {}) const {
        EngineConfig c;
        c.assetsDir = assetsDir.empty() ? (dir / "assets").string() : assetsDir;
        c.dataDir = (dir / "data").string();
        c.cacheDir = (dir / "cache").string();
        c.firstScene = firstScene;
        return c;
    }

    std::filesystem::path dir;
};

}  // namespace qm::test
