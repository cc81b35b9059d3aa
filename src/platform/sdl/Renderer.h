#pragma once
#include <cstdint>
#include <string>

#include <SDL_rect.h>

#include "Sprites.h"
#include "Texts.h"
#include "Window.h"
#include "platform/Screen.h"
#include "platform/DrawList.h"
#include "platform/Log.h"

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
// skipped, so an idle room costs next to nothing.
class Renderer {
public:
    Renderer(Window& window, const std::string& assetsDir);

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
    const DrawList& LastDrawn() const { return last; }

private:
    void Render(const DrawList& list, bool mayStandIn, Log& log);

    Window& window;
    SpriteCache sprites;
    TextCache texts;
    DrawList last;
    ViewportLayout drawnLayout;
    bool dirty = true;
    bool refine = false;  // a stand-in texture was drawn; draw again once the picture holds still
    uint64_t serial = 0;
    Log* lastLog = nullptr;
    Log quiet;
};

}  // namespace qm
