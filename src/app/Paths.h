#pragma once
#include <optional>
#include <string>
#include <vector>

namespace qm {

// The folder the running binary is in ("" if the system will not say).
std::string ExecutableDir();

// The game's assets: <bindir>/assets (the build tree), <bindir>/../share/quillmoor (an
// install moved as a whole), then the compiled-in install path. Never the working directory.
// Returns "" if none holds a scenes/ folder; tried lists the places looked at.
std::string FindAssets(const std::string& executableDir, std::vector<std::string>& tried);

// The folders the game writes, by the XDG base directory rules.
struct UserDirs {
    std::string data;   // settings, screenshots
    std::string cache;  // the share's temporary picture
};
// dataDir: --data-dir if given. Its cache then goes in DIR/cache, unless XDG_CACHE_HOME is
// set, so a throw-away data folder keeps everything in one place.
UserDirs ResolveUserDirs(const std::optional<std::string>& dataDir);

// Where shared pictures are saved: XDG_PICTURES_DIR when it is absolute, else ~/Pictures.
std::string PicturesDir();
// Where the game keeps what is neither progress nor cache (the window's place):
// $XDG_STATE_HOME/quillmoor, by default ~/.local/state/quillmoor.
std::string StateDir();

}  // namespace qm
