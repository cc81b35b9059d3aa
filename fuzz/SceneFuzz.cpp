// The scene and template loader on any bytes, then a few frames of the scene with a tap in
// the middle. The input is a scene; after a line "--template--" comes Prefabs/Fuzz.json, which
// the scene may place. The game's own templates are there too.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/Registries.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "FuzzFolder.h"
#include "engine/Registry.h"
#include "services/Services.h"

namespace fs = std::filesystem;

namespace {
const fs::path& Folder() {
    // The real templates are linked one by one into a real Prefabs directory, so Fuzz.json,
    // rewritten for each input, lands in the temp folder; linking the directory itself would send
    // that write into the source tree.
    return FuzzFolder("scene", [](const fs::path& d) {
        fs::path real = fs::path(QM_SOURCE_DIR) / "assets";
        fs::create_directories(d / "assets/scenes");
        fs::create_directories(d / "assets/Prefabs");
        for (auto& e : fs::directory_iterator(real / "Prefabs")) fs::create_symlink(e.path(), d / "assets/Prefabs" / e.path().filename());
        for (const char* shared : {"art", "audio", "config.json"}) fs::create_symlink(real / shared, d / "assets" / shared);
    });
}

const qm::Registry& Types() {
    // Built on the first call and shared by the engines of later inputs; it is never deleted, so
    // no destructor runs for it at exit.
    static qm::Registry* registry = [] {
        auto* r = new qm::Registry;
        qm::RegisterAll(*r);
        return r;
    }();
    return *registry;
}

void Put(const fs::path& path, const std::string& text) {
    // The temporary stream closes at the end of this statement, so the bytes are on file before
    // the engine boots.
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(text.data(), static_cast<std::streamsize>(text.size()));
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string input(reinterpret_cast<const char*>(data), size);
    const fs::path& dir = Folder();
    std::string scene = input, templ = "{}";
    // The marker is 14 characters with both newlines: in "A\n--template--\nB" cut is 1, the scene
    // is "A" and the template starts at 15, "B". Only the first marker splits; without one the
    // template stays "{}".
    if (auto cut = input.find("\n--template--\n"); cut != std::string::npos) {
        scene = input.substr(0, cut);
        templ = input.substr(cut + 14);
    }
    Put(dir / "assets/scenes/Fuzz.json", scene);
    Put(dir / "assets/Prefabs/Fuzz.json", templ);
    // Data left by the previous input would make a result depend on the order of inputs.
    fs::remove_all(dir / "data");
    qm::EngineConfig config;
    config.assetsDir = (dir / "assets").string();
    config.dataDir = (dir / "data").string();
    config.cacheDir = (dir / "cache").string();
    config.firstScene = "Fuzz";
    config.seed = 1;
    qm::Engine engine(config, Types());
    qm::InstallServices(engine);
    engine.Logger().sink = [](qm::LogLevel, const std::string&) {};
    engine.Boot();
    // Press and release fall in separate frames, with one frame before and one after.
    for (int i = 0; i < 4; ++i) {
        if (i == 1) engine.Pointer(qm::PointerAction::Down, 540, 960);
        if (i == 2) engine.Pointer(qm::PointerAction::Up, 540, 960);
        engine.Frame(1.0 / 60);
    }
    return 0;
}
