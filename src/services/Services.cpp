/*
 * Loads config.json into a JSON object and hands the engine its settings, ad and share services.
 * ReadGameConfig logs trouble and still returns an object, so InstallServices can pass the result
 * straight to the ad service.
 */
#include "services/Services.h"

#include "engine/Engine.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "services/Ads.h"
#include "services/Settings.h"
#include "services/ShareSheet.h"

namespace qm {

nlohmann::json ReadGameConfig(const std::string& assetsDir, Log& log) {
    const std::string path = assetsDir + "/config.json";
    nlohmann::json config;
    std::string text, problem;
    if (ReadRegularFile(path, FileCap::Config, text, problem) == ReadStatus::Refused) log.Error(problem);
    else if (!text.empty()) {
        try {
            config = nlohmann::json::parse(text);
        } catch (const std::exception& e) {
            log.Error(path + ": " + e.what());
        }
    }
    // Text that is empty or fails to parse leaves config null, which earns no further message
    // here; a file holding 5 or [1] parses, so it is logged.
    if (!config.is_object()) {
        if (!config.is_null()) log.Error(path + ": must be a JSON object; none of it is used");
        config = nlohmann::json::object();
    }
    return config;
}

void InstallServices(Engine& engine) {
    engine.AddService(std::make_unique<Settings>(engine.Config().dataDir + "/settings.json", engine.Logger()));
    engine.AddService(std::make_unique<AdService>(engine, ReadGameConfig(engine.Config().assetsDir, engine.Logger())));
    engine.AddService(std::make_unique<ShareSheet>(engine));
}

}  // namespace qm
