// What a run writes and reads on disk: screenshots, and the PNGs an expect looks at.

#include "app/driver/Session.h"

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "app/Game.h"
#include "engine/Files.h"

namespace qm::driver {

// Replaces a leading `cache:` or `data:` with the configured folder: with cacheDir /tmp/c,
// `cache:a/b.png` becomes /tmp/c/a/b.png. Any other name comes back unchanged.
std::string Session::FolderPath(const std::string& name) {
    // The table holds pointers to members, not the folders, so it can be static while each call
    // reads the current configuration.
    static const std::pair<const char*, std::string EngineConfig::*> folders[] = {
        {"cache:", &EngineConfig::cacheDir}, {"data:", &EngineConfig::dataDir}};
    for (auto& [prefix, dir] : folders)
        if (name.rfind(prefix, 0) == 0) return Eng().Config().*dir + "/" + name.substr(std::strlen(prefix));
    return name;
}

void Session::Screenshot(const Words& a) {
    Arity(a, 1, 1);
    std::string path = FolderPath(a[0].text);
    std::error_code ec;
    auto parent = std::filesystem::path(path).parent_path();
    // A bare file name has no parent to create. The error code is not examined here; a folder that
    // could not be made is left for SaveScreenshot to report.
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    std::string error;
    if (!game.SaveScreenshot(path, error)) throw ScriptError("no screenshot written to " + path + ": " + error);
}

Verdict Session::ExpectPng(const Words& a) {
    Arity(a, 3, 3);
    long long w = Integer(a[1]), h = Integer(a[2]);
    std::string path = FolderPath(a[0].text);
    std::string bytes, error;
    switch (ReadRegularFile(path, FileCap::Image, bytes, error)) {
        case ReadStatus::Ok: break;
        case ReadStatus::Missing: return Fail("there is no file " + path);
        case ReadStatus::Refused: return Fail(error);
    }
    unsigned char head[24] = {};
    // Copies at most what the file has, so a file under 24 bytes is not read past its end.
    std::memcpy(head, bytes.data(), std::min(bytes.size(), sizeof head));
    static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (bytes.size() < 24 || std::memcmp(head, signature, 8) != 0 || std::memcmp(head + 12, "IHDR", 4) != 0)
        return Fail(path + " is not a PNG");
    // PNG stores sizes with the highest byte first: 0, 0, 2, 128 gives 2 * 256 + 128 = 640. Width
    // starts at byte 16 and height at 20, right after the IHDR tag.
    auto be32 = [&](int at) {
        return (long long)head[at] << 24 | (long long)head[at + 1] << 16 | (long long)head[at + 2] << 8 | head[at + 3];
    };
    long long fw = be32(16), fh = be32(20);
    if (fw == w && fh == h) return Pass();
    return Fail(path + " is " + std::to_string(fw) + " x " + std::to_string(fh));
}

}  // namespace qm::driver
