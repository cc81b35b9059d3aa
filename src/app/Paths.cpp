/*
 * Works out where the game finds its assets and which folders it may write to, from the
 * environment, the password database and the binary's own location. FindAssets takes the first
 * candidate that HoldsAssets accepts, while the XDG lookups and Home supply the writable folders.
 * No folder is created here, and filesystem errors end in a fallback or an empty string, not an
 * exception.
 */
#include "app/Paths.h"

#include <cstdlib>
#include <filesystem>

#include <pwd.h>
#include <unistd.h>

namespace qm {

namespace fs = std::filesystem;

namespace {

std::string Home() {
    // An empty HOME counts as unset, or "/.local/share" would land at the root.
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

std::string Absolute(const std::string& path) {
    std::error_code ec;
    fs::path p = fs::absolute(path, ec);
    // Works on the text alone, so the folder need not exist: "a/../b" run from /x gives /x/b.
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
        // With --data-dir /tmp/q and no XDG_CACHE_HOME this gives /tmp/q/cache; the given folder
        // itself gets no "/quillmoor".
        d.cache = xdgCache ? *xdgCache + "/quillmoor" : d.data + "/cache";
    } else {
        d.data = XdgDir("XDG_DATA_HOME").value_or(Home() + "/.local/share") + "/quillmoor";
        d.cache = xdgCache.value_or(Home() + "/.cache") + "/quillmoor";
    }
    return d;
}

std::string PicturesDir() { return XdgDir("XDG_PICTURES_DIR").value_or(Home() + "/Pictures"); }

}  // namespace qm
