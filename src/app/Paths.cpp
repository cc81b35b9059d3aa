/*
 * Works out where the program finds its assets and where its data, cache, state and pictures
 * belong on Linux. Absolute paths in the environment win over defaults built on the home
 * directory, and the pictures folder also consults the desktop's own settings file. The result of
 * ExecutableDir suits FindAssets, which accepts an empty one. Nothing is cached, so each call
 * reads the environment again, and no directory is created here.
 */
#include "app/Paths.h"

#include "engine/Files.h"

#include <cstdlib>
#include <filesystem>

#include <pwd.h>
#include <unistd.h>

namespace qm {

namespace fs = std::filesystem;

namespace {

// An empty HOME counts as unset; the password database comes next, and /tmp is the last resort.
std::string Home() {
    if (const char* h = std::getenv("HOME"); h && *h) return h;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
    return "/tmp";
}

// An XDG variable counts only when it holds an absolute path, as the rules say.
std::optional<std::string> XdgDir(const char* variable) {
    const char* v = std::getenv(variable);
    if (v && v[0] == '/') return std::string(v);
    return std::nullopt;
}

// Works for a path that does not exist yet. Normalising is purely textual: from /home/u/game,
// "../save" becomes /home/u/save.
std::string Absolute(const std::string& path) {
    std::error_code ec;
    fs::path p = fs::absolute(path, ec);
    return ec ? path : p.lexically_normal().string();
}

bool HoldsAssets(const fs::path& dir) {
    std::error_code ec;
    return fs::is_directory(dir / "scenes", ec);
}

}  // namespace

std::string ExecutableDir() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : exe.parent_path().string();
}

// Returns the first place that holds a scenes directory, or an empty string. Each place looked at
// is appended to `tried`, the successful one included, so a caller can report the search.
std::string FindAssets(const std::string& executableDir, std::vector<std::string>& tried) {
    std::vector<fs::path> places;
    if (!executableDir.empty()) {
        places.push_back(fs::path(executableDir) / "assets");
        places.push_back(fs::path(executableDir) / ".." / "share" / "quillmoor");
    }
    places.push_back(QUILLMOOR_INSTALLED_ASSETS);
    for (auto& p : places) {
        std::string normal = p.lexically_normal().string();
        tried.push_back(normal);
        if (HoldsAssets(p)) {
            std::error_code ec;
            fs::path real = fs::canonical(p, ec);
            return ec ? normal : real.string();
        }
    }
    return {};
}

UserDirs ResolveUserDirs(const std::optional<std::string>& dataDir) {
    UserDirs d;
    auto xdgCache = XdgDir("XDG_CACHE_HOME");
    if (dataDir) {
        d.data = Absolute(*dataDir);
        // A chosen data directory takes the cache with it: /mnt/q gives /mnt/q/cache, unless
        // XDG_CACHE_HOME is set.
        d.cache = xdgCache ? *xdgCache + "/quillmoor" : d.data + "/cache";
    } else {
        d.data = XdgDir("XDG_DATA_HOME").value_or(Home() + "/.local/share") + "/quillmoor";
        d.cache = xdgCache.value_or(Home() + "/.cache") + "/quillmoor";
    }
    return d;
}

namespace {
// The user's own choice, as the desktop keeps it: XDG_PICTURES_DIR="$HOME/Bilder" in
// $XDG_CONFIG_HOME/user-dirs.dirs. The file allows only a path from $HOME or an absolute one.
std::optional<std::string> UserDirsPictures() {
    std::string file = XdgDir("XDG_CONFIG_HOME").value_or(Home() + "/.config") + "/user-dirs.dirs";
    std::string text, error;
    if (!ReadFile(file, 64 << 10, text, error)) return std::nullopt;
    std::optional<std::string> found;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        // After a last line without a newline this lands past the end, which stops the loop.
        start = end + 1;
        const std::string key = "XDG_PICTURES_DIR=\"";
        size_t at = line.find_first_not_of(" \t");
        if (at == std::string::npos || line.compare(at, key.size(), key) != 0) continue;
        size_t open = at + key.size(), close = line.find('"', open);
        if (close == std::string::npos) continue;
        std::string value = line.substr(open, close - open);
        // Dropping five characters keeps the slash, so $HOME/Bilder becomes /home/u/Bilder.
        if (value.rfind("$HOME/", 0) == 0) value = Home() + value.substr(5);
        else if (value == "$HOME") value = Home();
        // No other variable is expanded, so a value with a $ left in it is ignored. A later valid
        // line replaces an earlier one.
        if (!value.empty() && value[0] == '/' && value.find('$') == std::string::npos) found = value;
    }
    // "$HOME/" alone means the desktop has no Pictures folder: the home folder is not one.
    if (found && (fs::path(*found) / "").lexically_normal() == (fs::path(Home()) / "").lexically_normal()) return std::nullopt;
    return found;
}
}  // namespace

std::string StateDir() { return XdgDir("XDG_STATE_HOME").value_or(Home() + "/.local/state") + "/quillmoor"; }

std::string PicturesDir() {
    if (auto env = XdgDir("XDG_PICTURES_DIR")) return *env;
    if (auto chosen = UserDirsPictures()) return *chosen;
    return Home() + "/Pictures";
}

}  // namespace qm
