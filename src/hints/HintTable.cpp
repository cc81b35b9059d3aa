/*
 * Turns hints.json into a table of rooms by scene name. Read loads the file and hands its text to
 * Parse, which needs no log: it gathers problems in a list that Read then logs. A file that can't
 * be read or parsed gives an empty table, while a bad room costs only itself; Find answers null in
 * both cases.
 */
#include "hints/HintTable.h"

#include <set>

#include <nlohmann/json.hpp>

#include "engine/Files.h"
#include "engine/Loader.h"
#include "engine/Log.h"

namespace qm {

namespace {
// A room written twice would keep only its last line without a word; the parser keeps no count.
std::vector<std::string> TwiceNamed(const std::string& text) {
    std::set<std::string> seen;
    std::vector<std::string> twice;
    int depth = 0;
    auto watch = [&](int, nlohmann::json::parse_event_t event, nlohmann::json& parsed) {
        using Event = nlohmann::json::parse_event_t;
        // The outer object brings depth to 1, where keys are scene names; a room's own keys, such
        // as "text", come at depth 2 and may recur in each room.
        if (event == Event::object_start || event == Event::array_start) ++depth;
        else if (event == Event::object_end || event == Event::array_end) --depth;
        else if (event == Event::key && depth == 1 && !seen.insert(parsed.get<std::string>()).second)
            twice.push_back(parsed.get<std::string>());
        return true;
    };
    (void)nlohmann::json::parse(text, watch, false);
    return twice;
}
}  // namespace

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
    // Runs on text already known to hold an object. A name written three times is reported twice.
    for (const std::string& scene : TwiceNamed(text))
        errors.push_back(file + ": " + scene + ": named twice; the last line is used");
    for (auto& [scene, entry] : j.items()) {
        const std::string where = file + ": " + scene + ": ";
        // The contains test must come before entry["text"], which would insert a null under a
        // missing key.
        if (!entry.is_object() || !entry.contains("text") || !entry["text"].is_string()) {
            errors.push_back(where + "needs a \"text\" string; the room offers no hint");
            continue;
        }
        RoomHint hint{entry["text"].get<std::string>()};
        // A problem here keeps the room: "secondAdSlot": 1 is reported, and the text stands
        // without a second slot.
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
    // The pointer leads into the table, so it lasts only as long as the entry there.
    auto it = rooms.find(sceneName);
    return it == rooms.end() ? nullptr : &it->second;
}

}  // namespace qm
