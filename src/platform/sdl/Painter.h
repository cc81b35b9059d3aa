#pragma once
// Internal to platform/sdl: the only header here that pulls in SDL itself.
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>

#include <SDL.h>

#include "platform/sdl/Renderer.h"

typedef struct _RsvgHandle RsvgHandle;
typedef struct _TTF_Font TTF_Font;

namespace qm {

struct SurfaceFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceFree>;

// A picture ready to become a texture. Serials are never reused, so a painter's texture made
// from an evicted raster can never be mistaken for a new one.
struct Raster {
    SurfacePtr surface;  // ARGB8888, straight alpha
    uint64_t serial = 0;
};

// Sprites rasterized at the exact pixel size they are drawn and text set in white (tinted when
// painted), kept in a least-recently-used cache. Renderer-independent, so a window and an
// offscreen capture share them.
class Rasters {
public:
    Rasters(std::string artDir, Log& log);
    ~Rasters();
    Rasters(const Rasters&) = delete;

    // The sprite stretched to w × h pixels; nullptr when it cannot be drawn (logged once per file).
    const Raster* Sprite(const std::string& path, int w, int h);
    // The sprite's own size; nullopt when it cannot be read.
    std::optional<Vec2> SpriteSize(const std::string& path);
    // Lines wrapped at wrapWidth pixels and aligned within the block; nullptr for empty text or
    // when no font can be opened (logged once).
    const Raster* Label(const std::string& text, int px, bool bold, int wrapWidth, HAlign align);

    size_t CachedBytes() const { return bytes; }
    static constexpr size_t kBudgetBytes = 256u << 20;
    static constexpr int kMaxSide = 8192;  // larger sprites are rasterized at this and scaled up

private:
    struct Entry {
        std::string key;
        Raster raster;
    };
    const Raster* Lookup(const std::string& key);
    const Raster* Insert(const std::string& key, SurfacePtr surface);
    RsvgHandle* Svg(const std::string& path);
    TTF_Font* Font(int px, bool bold);
    void WarnOnce(const std::string& key, const std::string& message);

    std::string artDir;
    Log& log;
    std::list<Entry> lru;  // most recent first
    std::unordered_map<std::string, std::list<Entry>::iterator> index;
    size_t bytes = 0;
    uint64_t nextSerial = 1;
    std::map<std::string, RsvgHandle*> svgs;  // nullptr remembers a file that failed
    std::map<std::pair<int, bool>, TTF_Font*> fonts;
    std::set<std::string> warned;
    bool ttfReady = false;
};

// Paints display lists into one SDL renderer (a window's or a software surface's) and keeps the
// textures made for it.
class Painter {
public:
    explicit Painter(SDL_Renderer* target);  // not owned; must outlive the painter
    ~Painter();
    Painter(const Painter&) = delete;

    // Into the target's current viewport, whose size the list was recorded for.
    void Paint(const DisplayList& list, Rasters& rasters);

    static constexpr SDL_Color kBackdrop{59, 42, 34, 255};  // the UI dark, behind everything

private:
    struct Cached {
        SDL_Texture* texture;
        long long lastPaint;
    };
    SDL_Texture* TextureFor(const Raster& raster);
    SDL_Texture* White();
    void Draw(SDL_Texture* texture, const DrawOp& op, SDL_FPoint center, SDL_FPoint size);
    void Evict();

    SDL_Renderer* target;
    std::unordered_map<uint64_t, Cached> textures;
    SDL_Texture* white = nullptr;
    long long paints = 0;
};

}  // namespace qm
