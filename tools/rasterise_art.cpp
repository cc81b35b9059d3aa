// Rasterises SVG art as the desktop game draws it, for the web build's data, which has no SVG
// library: each NAME.svg under ASSETS becomes OUT/NAME.svg.png (straight-alpha RGBA).
//
//   quillmoor_rasterise_art ASSETS OUT SCALE NAME...
//
// SCALE is pixels per unit of the SVG's own size. Every name is tried; the exit status is 1 if
// any could not be made (each said on stderr, by file), 2 for wrong arguments.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/Files.h"
#include "engine/Log.h"
#include "platform/sdl/Png.h"
#include "platform/sdl/Sprites.h"

using namespace qm;

int main(int argc, char** argv) {
    if (argc < 5) {
        std::fprintf(stderr, "usage: %s ASSETS OUT SCALE NAME...\n", argv[0]);
        return 2;
    }
    std::string assets = argv[1], out = argv[2];
    char* end = nullptr;
    errno = 0;
    double scale = std::strtod(argv[3], &end);
    if (errno || end == argv[3] || *end || !(scale > 0 && scale <= 16)) {
        std::fprintf(stderr, "%s: '%s' is not a scale (a number above 0, at most 16)\n", argv[0], argv[3]);
        return 2;
    }
    Log log;
    log.echoLevel = LogLevel::Error;
    int failed = 0;
    RgbImage image;
    std::vector<uint8_t> png;
    for (int i = 4; i < argc; ++i) {
        std::string name = argv[i], target = out + "/" + name + ".png", error;
        if (!SpriteCache::RasteriseAtScale(assets, name, scale, image, log)) {
            ++failed;  // already said by the sprite code, with the file's name
            continue;
        }
        std::error_code ec;
        std::filesystem::create_directories(std::filesystem::path(target).parent_path(), ec);
        if (ec) error = "cannot make its folder (" + ec.message() + ")";
        if (!ec && EncodePng(image, png, error, true)) WriteFileAtomic(target, png, error);
        if (!error.empty()) {
            std::fprintf(stderr, "%s: %s\n", target.c_str(), error.c_str());
            ++failed;
        }
    }
    return failed ? 1 : 0;
}
