// The browser build has no SVG library: tools/web-data.sh rasterises every SVG at build time
// with librsvg, at kArtScale of its own size, and the game scales those PNGs to the size drawn.
// Built into the browser build only.
#ifdef __EMSCRIPTEN__
#include <cstring>
#include <vector>

#include <SDL.h>

#include "engine/Files.h"
#include "engine/Log.h"
#include "Png.h"
#include "Sprites.h"

namespace qm {

namespace {
// Pixels of a raster per canvas unit: the 1080 x 1920 picture itself, which a phone of
// 390 x 844 CSS px at DPR 3 shows at 1.08, so the art stays crisp on such a screen.
constexpr double kArtScale = 1.0;

bool DecodeRaster(const std::string& file, RgbImage& image, std::string& problem) {
    std::string bytes;
    if (!ReadFile(file, FileCap::Sprite, bytes, problem)) return false;
    std::vector<uint8_t> data(bytes.begin(), bytes.end());
    return DecodePng(data, image, problem, true);
}
}  // namespace

bool SpriteCache::Parse(const std::string& sprite, Document& doc, Log& log) {
    std::string file = artDir + "/" + sprite + ".png", problem;
    RgbImage image;
    if (!DecodeRaster(file, image, problem) || image.width <= 0 || image.height <= 0) {
        doc.usable = false;
        log.Error(file + ": cannot load the sprite (" + (problem.empty() ? "no size" : problem) + "), not drawn");
        return false;
    }
    doc.w = image.width / kArtScale;
    doc.h = image.height / kArtScale;
    doc.usable = true;
    return true;
}

bool SpriteCache::Rasterise(const std::string& sprite, Document& doc, int w, int h, uint8_t* pixels, int pitch, Log& log) {
    std::string file = artDir + "/" + sprite + ".png", problem;
    RgbImage image;
    if (!DecodeRaster(file, image, problem)) {
        log.Error(file + ": cannot draw the sprite (" + problem + "), not drawn");
        doc.usable = false;
        return false;
    }
    SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(image.pixels.data(), image.width, image.height, 32,
                                                             image.width * 4, SDL_PIXELFORMAT_ABGR8888);
    SDL_Surface* argb = source ? SDL_ConvertSurfaceFormat(source, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormatFrom(pixels, w, h, 32, pitch, SDL_PIXELFORMAT_ARGB8888);
    bool ok = argb && target;
    if (ok && argb->w == w && argb->h == h) {
        for (int y = 0; y < h; ++y)
            std::memcpy(pixels + static_cast<size_t>(y) * pitch, static_cast<uint8_t*>(argb->pixels) + static_cast<size_t>(y) * argb->pitch,
                        static_cast<size_t>(w) * 4);
    } else if (ok) {
        ok = SDL_SoftStretchLinear(argb, nullptr, target, nullptr) == 0;
    }
    if (!ok) log.Error(file + ": cannot scale the sprite (" + SDL_GetError() + "), not drawn");
    SDL_FreeSurface(target);
    SDL_FreeSurface(argb);
    SDL_FreeSurface(source);
    ++rasterisations;
    return ok;
}

}  // namespace qm

#endif  // __EMSCRIPTEN__
