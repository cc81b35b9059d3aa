#pragma once
#include <string>

#include <nlohmann/json.hpp>

namespace qm {

class Engine;
class Log;

// assets/config.json: the settings that are not player progress. Missing is empty; unreadable or
// not an object is logged and read as empty, so the game still starts.
nlohmann::json ReadGameConfig(const std::string& assetsDir, Log& log);

// Gives the engine the game's services, in the order they look at each frame: the settings store
// (DATA/settings.json), the ad SDK stand-in (set up from config.json) and the share sheet.
void InstallServices(Engine& engine);

}  // namespace qm
