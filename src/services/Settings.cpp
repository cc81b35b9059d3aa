/*
 * Keeps integers by key in memory and stores them as one JSON file. The constructor loads the file
 * through Reload; after that, sets and deletes touch only the map, and a change reaches the disk
 * when Save is called. A refused read sets a flag that Save checks first, so data that could not
 * be read is not replaced.
 */
#include "Settings.h"

#include <chrono>
#include <cstdint>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "engine/Files.h"
#include "engine/Loader.h"
#include "engine/Log.h"

namespace qm {

Settings::Settings(std::string p, Log& l, bool aside) : path(std::move(p)), log(l), setAsideCorrupt(aside) {
    // A reader that only looks must not remove anything. The target is empty when path is a link
    // that WriteTarget refuses, and then there is no file to clean up around.
    if (setAsideCorrupt)
        if (std::string target = WriteTarget(); !target.empty()) RemoveStaleTemps(target);
    Reload();
}

void Settings::Reload() {
    values.clear();
    std::string text, problem;
    switch (ReadRegularFile(path, FileCap::Settings, text, problem)) {
        case ReadStatus::Ok: break;
        case ReadStatus::Missing: return;  // nothing stored yet
        case ReadStatus::Refused:
            // Not the player's progress lost: it is there, just not readable now.
            kept = true;
            log.Error("settings file " + path + " is kept as it is (" + problem +
                      "); playing with progress in memory, nothing is saved this run");
            return;
    }
    try {
        auto j = nlohmann::json::parse(text);
        if (!j.is_object()) problem = "not a JSON object";
        else
            for (auto& [k, v] : j.items()) {
                // One bad value rejects the whole file: {"a": 1, "b": "x"} stores a, stops at b
                // with problem set, and the clear after the loop drops a again.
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
    values.clear();
    if (!setAsideCorrupt) return;
    // Keep the bad file for whoever wants to look at it, and start from nothing.
    auto stamp = std::chrono::duration_cast<std::chrono::seconds>(
                     std::chrono::system_clock::now().time_since_epoch()).count();
    std::string aside = path + ".corrupt-" + std::to_string(stamp);
    // The stamp counts whole seconds, so a name already taken in the same second gets -2, then -3.
    for (int n = 2; std::filesystem::exists(aside); ++n)  // never over an earlier one
        aside = path + ".corrupt-" + std::to_string(stamp) + "-" + std::to_string(n);
    std::error_code ec;
    // The error_code form does not throw: a failed rename ends up in the log line, and the values
    // are empty either way.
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

std::string Settings::WriteTarget() const {
    namespace fs = std::filesystem;
    std::error_code ec;
    // A path that does not exist is not a link either, so the first save gets the plain path.
    if (!fs::is_symlink(path, ec)) return path;
    // A link is written through only to a regular file beside it in the data folder.
    fs::path folder = fs::weakly_canonical(fs::path(path).parent_path(), ec);
    // canonical follows a chain of links to its end and fails on a dangling one, which ec then
    // refuses. The folder is resolved too, so a link within the folder's own path does not spoil
    // the comparison.
    fs::path to = fs::canonical(path, ec);
    if (ec || to.parent_path() != folder || !fs::is_regular_file(to, ec)) return {};
    return to.string();
}

bool Settings::Save() {
    if (kept) {
        // Logged on the first attempt only, though each later Save still returns false.
        if (!keptReported) log.Error("settings not saved: " + path + " could not be read at start and is kept as it is");
        keptReported = true;
        return false;
    }
    nlohmann::json j = nlohmann::json::object();
    for (auto& [k, v] : values) j[k] = v;
    std::string error;
    auto parent = std::filesystem::path(path).parent_path();
    if (!parent.empty() && !EnsureDirectory(parent.string(), error)) {
        log.Error("settings not saved: " + error);
        return false;
    }
    // Worked out anew for each save, because the link may have changed since the last one.
    std::string target = WriteTarget();
    if (target.empty()) {
        log.Error("settings not saved: " + path + " is a link to something other than a regular file in " +
                  (parent.empty() ? std::string(".") : parent.string()));
        return false;
    }
    if (!WriteFileAtomic(target, j.dump(2) + "\n", error)) {
        log.Error("settings not saved: " + error);
        return false;
    }
    return true;
}

}  // namespace qm
