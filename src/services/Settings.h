#pragma once
#include <map>
#include <string>

#include "engine/EngineService.h"

namespace qm {

class Log;

// Player progress: integers by key, kept in one small file.
class Settings : public EngineService {
public:
    // Reads the file at path; a missing file is empty, a corrupt one is set aside and logged.
    // A reader that only looks (setAsideCorrupt false) leaves a corrupt file where it is.
    // A file that is there but cannot be read is kept as it is: the run plays from memory and
    // never saves over it.
    Settings(std::string path, Log& log, bool setAsideCorrupt = true);

    int GetInt(const std::string& key, int defaultValue) const;
    bool Has(const std::string& key) const { return values.count(key) != 0; }
    void SetInt(const std::string& key, int value);
    void Delete(const std::string& key);
    // Writes everything to storage; false (and logged) if it could not.
    bool Save();
    // Drops what is in memory and reads the file again.
    void Reload();
    const std::string& Path() const { return path; }
    // True when the file could not be read, so this run will not write it.
    bool Kept() const { return kept; }
    const std::map<std::string, int>& Values() const { return values; }

private:
    // Where a save goes: path, or the file a link at path names; empty when that is refused.
    std::string WriteTarget() const;

    std::string path;
    Log& log;
    bool setAsideCorrupt;
    bool kept = false;
    bool keptReported = false;
    std::map<std::string, int> values;
};

}  // namespace qm
