#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include <SDL_rect.h>

#include "SpinFrames.h"
#include "Sprites.h"
#include "Texts.h"
#include "Window.h"
#include "engine/Screen.h"
#include "engine/DrawList.h"
#include "engine/Log.h"

namespace qm {

class Engine;

// The part of a texture of texW x texH drawn w x h around centre (turned by angle degrees
// clockwise about it, maybe mirrored) that can show in a viewport of vw x vh: its source pixels
// and where they go. A sprite far larger than the screen is cut to it before it is scaled, so
// the software renderer never works on more than the screen's worth. False when no cut is
// needed; an empty src when nothing of it shows.
struct SpritePart {
    SDL_Rect src{};
    SDL_FRect dst{};
};
bool VisiblePart(Vec2 centre, float w, float h, float angle, bool flip, int texW, int texH, int vw, int vh, SpritePart& out);

// Draws the engine's UI tree with SDL. A frame whose draw list equals the last one drawn is
// skipped, so an idle room costs next to nothing. On a target that keeps its pixels only the
// rectangles whose content changed are drawn again (the old and new bounds of every element
// that moved, changed, showed or went); fullRedraw draws every frame whole.
class Renderer {
public:
    // cacheDir: where sprite rasters are kept between runs; empty keeps none.
    Renderer(Window& window, const std::string& assetsDir, bool fullRedraw = false, const std::string& cacheDir = {});

    // True if it drew, and the frame should be presented.
    bool Draw(Engine& engine);
    // The next Draw draws even an unchanged list (the window was uncovered or resized, or the
    // engine behind it was replaced).
    void Invalidate();
    // The renderer lost its textures.
    void DropTextures();

    // The viewport as last drawn, 24-bit RGB.
    bool ReadBack(RgbImage& out);
    ViewportLayout Layout() const { return window.Layout(); }

    SpriteCache& Sprites() { return sprites; }
    TextCache& Texts() { return texts; }
    const SpinFrames& Spins() const { return spins; }
    void SetFullRedraw(bool full) { fullRedraw = full; dirty = true; }
    // Nobody looks at a headless run's frames between reads: Draw then only keeps the frame's
    // list, and ReadBack draws the last one kept.
    void SetDrawOnRead(bool onRead) { drawOnRead = onRead; dirty = true; }

    // What the last drawn frame covered, for the bench and the log.
    struct FrameStats {
        bool whole = true;
        int rects = 0;
        long long pixels = 0;
    };
    const FrameStats& LastFrame() const { return stats; }
    // Shows the last drawn frame: only the rectangles it changed, where the window allows.
    void Present();

    // Where an element's pixels can land, viewport pixels.
    struct Placed {
        SDL_Rect bounds{0, 0, 0, 0};
        bool drawn = false;
        bool exact = true;  // false: a stand-in texture of another size, drawn scaled
    };
    struct Prepared {
        const DrawItem* item = nullptr;
        TextureStore::Entry* texture = nullptr;
        int w = 0, h = 0;
        SDL_Rect bounds{0, 0, 0, 0};
        SpinFrames::Frame spin;  // a turning sprite: drawn from this frame, turned beforehand
    };

private:
    void Prepare(const DrawList& list, bool mayStandIn, Log& log, std::vector<Placed>& placed);
    // The topmost sprite that hides the whole viewport (opaque, at full strength, square on):
    // nothing under it is drawn or made, so a splash over the title costs only itself. 0 if none.
    size_t FirstShown(const DrawList& list, bool mayStandIn, Log& log, const ViewportLayout& view);
    void Render(const DrawList& list, bool mayStandIn, Log& log);
    // The rectangles that differ between the last frame and this one; false if the whole frame does.
    bool Damage(const DrawList& now, const std::vector<Placed>& placedNow);
    void AddDamage(const SDL_Rect& r);
    void DrawItems(SDL_Renderer* r, const SDL_Rect* clip, const ViewportLayout& layout);

    Window& window;
    bool fullRedraw;
    bool drawOnRead = false, unread = false;
    SpriteCache sprites;
    TextCache texts;
    SpinFrames spins;
    DrawList last, building;
    std::vector<Placed> lastPlaced, placed;
    std::vector<Prepared> items;
    std::vector<SDL_Rect> damage;
    std::vector<uint16_t> lcs;
    FrameStats stats;
    ViewportLayout drawnLayout;
    bool dirty = true;
    bool refine = false;  // a stand-in texture was drawn; draw again once the picture holds still
    uint64_t serial = 0;
    long long drawnScene = -1;
    Log* lastLog = nullptr;
    Log quiet;
};

}  // namespace qm
