// The raster cache's reader on any bytes: no crash, no hang, and a file it accepts is exactly
// what its writer makes of the pixels it read.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "FuzzFolder.h"
#include "platform/sdl/RasterCache.h"

namespace {
std::string Folder() { return FuzzFolder("raster").string(); }

std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void Put(const std::string& path, const uint8_t* data, size_t size) {
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    qm::RasterCache cache(Folder());
    // The file is asked for under the size and key its own header names (kept small), so the
    // fuzzer can reach the pixels.
    uint32_t w = 1, h = 1;
    uint64_t content = 7;
    if (size >= 40) {
        std::memcpy(&w, data + 8, 4);
        std::memcpy(&h, data + 12, 4);
        std::memcpy(&content, data + 24, 8);
    }
    w = (w - 1) % 64 + 1;
    h = (h - 1) % 64 + 1;
    std::string path = cache.PathOf(content, static_cast<int>(w), static_cast<int>(h));
    Put(path, data, size);
    std::vector<uint8_t> pixels(static_cast<size_t>(w) * h * 4);
    bool opaque = false, peeked = false;
    bool peek = cache.PeekOpaque(content, static_cast<int>(w), static_cast<int>(h), peeked);
    if (cache.Read(content, static_cast<int>(w), static_cast<int>(h), pixels.data(), static_cast<int>(w) * 4, opaque)) {
        if (!peek || peeked != opaque) std::abort();
        std::string accepted = Slurp(path);
        std::filesystem::remove(path);
        cache.Write(content, static_cast<int>(w), static_cast<int>(h), pixels.data(), static_cast<int>(w) * 4, opaque);
        if (Slurp(path) != accepted) std::abort();
    }
    std::filesystem::remove(path);

    // The same bytes as an SVG size record.
    char name[40];
    std::snprintf(name, sizeof name, "/%016llx.size", static_cast<unsigned long long>(content));
    Put(Folder() + name, data, size);
    double sw = 0, sh = 0;
    if (cache.ReadSize(content, sw, sh) && !(sw > 0 && sh > 0)) std::abort();
    std::filesystem::remove(Folder() + name);
    return 0;
}
