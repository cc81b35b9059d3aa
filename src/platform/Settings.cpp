/*
 * Keeps integer settings in a map and stores them as one JSON object. Construction loads the file
 * through Reload; gets, sets and deletes then touch only the map, and changes reach the disk when
 * Save writes all of it. A file with one bad entry is rejected whole.
 */
#include "Settings.h"

#include <chrono>
#include <cstdint>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "Files.h"
#include "Loader.h"
#include "Log.h"

namespace qm {

Settings::Settings(std::string p, Log& l, bool aside) : path(std::move(p)), log(l), setAsideCorrupt(aside) { Reload(); }

// Drops changes not yet saved, since the map is emptied before the file is read.
void Settings::Reload() {
    values.clear();
    std::string text;
    if (!ReadFile(path, text)) return;  // nothing stored yet
    std::string problem;
    try {
        auto j = nlohmann::json::parse(text);
        if (!j.is_object()) problem = "not a JSON object";
        else
            for (auto& [k, v] : j.items()) {
                if (!IsInt32(v)) {
                    problem = "value of '" + k + "' is not a 32-bit integer";
                    break;
                }
                values[k] = v.get<int>();
            }
    } catch (const std::exception& e) {
        problem = e.what();
    }
    if (problem.empty()) return;
    // Entries read before the bad one are already in: with {"a": 1, "b": "x"}, a was stored before
    // b failed.
    values.clear();
    // Without setting aside, the bad file stays in place, unlogged, until a Save replaces it.
    if (!setAsideCorrupt) return;
    // Keep the bad file for whoever wants to look at it, and start from nothing.
    auto stamp = std::chrono::duration_cast<std::chrono::seconds>(
                     std::chrono::system_clock::now().time_since_epoch()).count();
    std::string aside = path + ".corrupt-" + std::to_string(stamp);
    // A second bad file within the same second gets "-2" after the stamp, the next "-3".
    for (int n = 2; std::filesystem::exists(aside); ++n)  // never over an earlier one
        aside = path + ".corrupt-" + std::to_string(stamp) + "-" + std::to_string(n);
    std::error_code ec;
    std::filesystem::rename(path, aside, ec);
    log.Error("settings file " + path + " is unreadable (" + problem + "); moved aside to " + aside +
              (ec ? " failed: " + ec.message() : "") + "; starting with empty settings");
}

int Settings::GetInt(const std::string& key, int defaultValue) const {
    auto it = values.find(key);
    return it == values.end() ? defaultValue : it->second;
}

void Settings::SetInt(const std::string& key, int value) { values[key] = value; }
void Settings::Delete(const std::string& key) { values.erase(key); }

bool Settings::Save() {
    // Starting from an object makes an empty map save as {}; a null would be rejected by Reload.
    nlohmann::json j = nlohmann::json::object();
    for (auto& [k, v] : values) j[k] = v;
    std::string error;
    auto parent = std::filesystem::path(path).parent_path();
    if (!parent.empty() && !EnsureDirectory(parent.string(), error)) {
        log.Error("settings not saved: " + error);
        return false;
    }
    if (!WriteFileAtomic(path, j.dump(2) + "\n", error)) {
        log.Error("settings not saved: " + error);
        return false;
    }
    return true;
}

}  // namespace qm
