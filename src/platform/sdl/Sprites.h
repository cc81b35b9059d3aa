#pragma once
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "RasterCache.h"
#include "TextureStore.h"

struct _RsvgHandle;

namespace qm {

class Log;
struct RgbImage;

// SVG sprites rasterised by librsvg at the pixel size they are drawn, kept as textures by
// path and size. Rasterising a full-screen room takes longer than a frame, so it happens
// when a sprite first shows or changes size, never per frame.
class SpriteCache {
public:
    // cacheDir: where rasters are kept between runs; empty keeps none.
    SpriteCache(SDL_Renderer* renderer, std::string artDir, std::string cacheDir = {});
    ~SpriteCache();
    SpriteCache(const SpriteCache&) = delete;
    SpriteCache& operator=(const SpriteCache&) = delete;

    struct Drawn {
        TextureStore::Entry* entry;
        int w, h;    // the size to draw at (fitted inside the rectangle for preserveAspect)
        bool exact;  // false: a texture of another size stands in, drawn scaled
    };
    // mayStandIn: if the sprite changed size in the previous draw as well (it is being
    // animated), draw its latest texture scaled rather than rasterise every frame.
    std::optional<Drawn> Get(const std::string& sprite, int w, int h, bool preserveAspect,
                             uint64_t drawSerial, bool mayStandIn, Log& log);

    // Before a draw's Gets, each sprite it will draw: the rasters among them that must be made
    // from their SVGs go to helper threads as they come, and RasteriseAhead paints what is left
    // and returns once all are done, so what the draw shows never depends on timing. Get takes
    // them up; EndDraw drops any it did not. Without threads nothing is made ahead.
    void Ahead(const std::string& sprite, int w, int h, bool preserveAspect, uint64_t drawSerial, bool mayStandIn, Log& log);
    void RasteriseAhead();
    void EndDraw(uint64_t drawSerial) {
        DropAhead();
        store.Trim(drawSerial);
    }
    // Rasters made since the last call go to the disk cache, oldest first, about budgetBytes
    // of them (at least one): called between frames, so writing them never holds one up.
    void WriteKept(size_t budgetBytes);
    // Textures not drawn in drawSerial go, least recently drawn first, down to keepBytes, and
    // the parsed SVGs with them (a room's art is parsed again only if a raster is missing).
    void Release(uint64_t drawSerial, size_t keepBytes);
    size_t TextureBytes() const { return store.Bytes(); }
    void DropTextures();  // the renderer lost them; documents stay parsed
    int Rasterisations() const { return rasterisations; }
    int CacheReads() const { return cacheReads; }
    const RasterCache& Disk() const { return disk; }
    // Not empty once a sprite had to be rasterised and the SVG library could not be loaded:
    // which packages are missing, in one line.
    const std::string& LibraryMissing() const { return libraryMissing; }

    // The sprite as Get rasterises it, at scale times its own size, for rasters made ahead of
    // time (the web data): straight-alpha RGBA, four bytes a pixel. Errors go to log.
    static bool RasteriseAtScale(const std::string& artDir, const std::string& sprite, double scale, RgbImage& out, Log& log);

private:
    struct Document {
        _RsvgHandle* handle = nullptr;  // parsed when a raster must be made
        bool usable = false;            // false: missing or broken, logged once
        double w = 0, h = 0;            // intrinsic size
        uint64_t content = 0;           // hash of the file, for the raster cache
    };
    struct Latest {
        std::string key;  // the texture most recently rasterised for the path
        uint64_t drawn = 0, drawnBefore = 0;  // the last two draws that had it
    };

    Document& Load(const std::string& sprite, Log& log);
    // The texture's size for a sprite asked for at w x h; false if it is not drawn.
    bool Fit(const Document& doc, int& w, int& h, bool preserveAspect, int& tw, int& th) const;
    // Before a raster is made: the texture format it is likely to need.
    static bool LikelyOpaque(const Document& doc);
    // What Rasterise does once the pixels are drawn: counted, logged if it failed.
    bool Rasterised(const std::string& sprite, Document& doc, bool ok, const std::string& error, Log& log);
    void DropAhead();
    bool Parse(const std::string& sprite, Document& doc, Log& log);
    bool Rasterise(const std::string& sprite, Document& doc, int w, int h, uint8_t* pixels, int pitch, Log& log);

    std::string artDir;
    TextureStore store;
    std::unordered_map<std::string, Document> documents;
    std::unordered_map<std::string, Latest> latest;
    int rasterisations = 0, cacheReads = 0;
    RasterCache disk;
    std::string libraryMissing;
    std::string keyBuffer;
    struct Unwritten {
        std::string key;  // the texture that holds the pixels
        uint64_t content;
        int w, h;
        bool opaque;
    };
    std::vector<Unwritten> unwritten;
    struct SizeOf {
        uint64_t content;
        double w, h;
    };
    std::vector<SizeOf> unwrittenSizes;
    int rasterOpaque = -1;  // set by Rasterise where it knows: 1 every pixel opaque
    struct Pending {
        std::string key, sprite;
        Document* doc;
        int w, h;
        TextureStore::Open open;
        bool ok = false;
        int opaque = -1;
        std::string error;
    };
    std::deque<Pending> ahead;
    struct Painters;  // the helper threads of one draw, while it hands rasters out
    std::unique_ptr<Painters> painters;
    void HandOut(Pending&& p);
    // Rasters Ahead found kept on disk, and whether each is opaque: Get reads them without
    // asking the disk twice.
    std::vector<std::pair<std::string, bool>> keptAhead;
};

// On a start with no rasters kept in rasterDir, loads the SVG library on a thread of its own
// while the game sets up (the first frame would wait for it otherwise).
void LoadSvgLibraryAhead(const std::string& rasterDir);

}  // namespace qm
