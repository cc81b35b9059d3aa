#include "hints/HintTable.h"

#include <nlohmann/json.hpp>

#include "engine/Files.h"
#include "engine/Loader.h"
#include "engine/Log.h"

namespace qm {

HintTable HintTable::Read(const std::string& assetsDir, Log& log) {
    const std::string path = assetsDir + "/hints.json";
    std::string text, problem;
    if (ReadRegularFile(path, FileCap::Config, text, problem) != ReadStatus::Ok) {
        log.Error(problem + "; no room offers a hint");
        return {};
    }
    std::vector<std::string> errors;
    HintTable table = Parse(text, path, errors);
    for (const std::string& e : errors) log.Error(e);
    return table;
}

HintTable HintTable::Parse(const std::string& text, const std::string& file, std::vector<std::string>& errors) {
    HintTable table;
    std::string error;
    nlohmann::json j = ParseJson(text, file, error);
    if (!error.empty()) {
        errors.push_back(error + "; no room offers a hint");
        return table;
    }
    if (!j.is_object()) {
        errors.push_back(file + ": must be an object of rooms by scene name; no room offers a hint");
        return table;
    }
    for (auto& [scene, entry] : j.items()) {
        const std::string where = file + ": " + scene + ": ";
        if (!entry.is_object() || !entry.contains("text") || !entry["text"].is_string()) {
            errors.push_back(where + "needs a \"text\" string; the room offers no hint");
            continue;
        }
        RoomHint hint{entry["text"].get<std::string>()};
        for (auto& [key, value] : entry.items()) {
            if (key == "text") continue;
            if (key != "secondAdSlot") errors.push_back(where + "unknown key \"" + key + "\"");
            else if (!value.is_boolean()) errors.push_back(where + "\"secondAdSlot\" is true or false; read as false");
            else hint.secondAdSlot = value.get<bool>();
        }
        table.rooms[scene] = std::move(hint);
    }
    return table;
}

const RoomHint* HintTable::Find(const std::string& sceneName) const {
    auto it = rooms.find(sceneName);
    return it == rooms.end() ? nullptr : &it->second;
}

}  // namespace qm
