/*
 * Draws a display list with SDL in two cached stages. Rasters makes straight-alpha ARGB pixels on
 * the CPU, from SVG files through librsvg and cairo and from text through SDL_ttf, and evicts the
 * least recently used beyond a byte budget. Painter turns each raster into a texture, found again
 * by the raster's serial, then tints, scales and rotates it on the renderer. Each paint counts up
 * first, stamps the textures it uses and ends by dropping the long unused ones. A raster pointer
 * may dangle after a later insert, so Painter uses it at once and keeps only the serial.
 */
#include "platform/sdl/Painter.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include <SDL_ttf.h>
#include <cairo.h>
#include <librsvg/rsvg.h>

#include "platform/Log.h"

namespace qm {

namespace {

// Scene data names sprites; only plain relative paths inside the art folder are read.
bool SafeRelativePath(const std::string& path) {
    // Whether a backslash separates folders depends on the platform, so it is refused outright; an
    // empty path would name the art folder itself.
    if (path.empty() || path.find('\\') != std::string::npos) return false;
    std::filesystem::path p(path);
    if (p.is_absolute() || p.has_root_name()) return false;
    // Whole components are compared, so 'a..b.svg' passes while 'a/../b.svg' does not.
    for (const auto& part : p)
        if (part == ".." || part == ".") return false;
    return true;
}

// The fonts come from the distribution (fonts-dejavu-core); the art folder may carry its own.
std::string FontFile(const std::string& artDir, bool bold) {
    const char* name = bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf";
    for (const std::string& dir : {artDir + "/fonts", std::string("/usr/share/fonts/truetype/dejavu"),
                                   std::string("/usr/local/share/fonts/truetype/dejavu")}) {
        std::string file = dir + "/" + name;
        if (std::filesystem::is_regular_file(file)) return file;
    }
    return {};
}

// Cairo hands out premultiplied pixels; SDL blends straight alpha.
SurfacePtr FromCairo(cairo_surface_t* image, int w, int h) {
    SurfacePtr out(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!out) return nullptr;
    const unsigned char* src = cairo_image_surface_get_data(image);
    // Cairo and SDL each choose their own row length, so source and target rows are stepped by
    // their own stride.
    int srcStride = cairo_image_surface_get_stride(image);
    for (int y = 0; y < h; ++y) {
        auto* in = reinterpret_cast<const uint32_t*>(src + y * srcStride);
        auto* dst = reinterpret_cast<uint32_t*>(static_cast<unsigned char*>(out->pixels) + y * out->pitch);
        for (int x = 0; x < w; ++x) {
            uint32_t p = in[x];
            uint32_t a = p >> 24;
            // A fully transparent pixel has no colour to recover, and dividing by its alpha would
            // be a division by zero.
            if (a == 0) {
                dst[x] = 0;
                continue;
            }
            // Adding a / 2 rounds to nearest: a stored 64 at alpha 128 gives (64 * 255 + 64) / 128
            // = 128. The cap keeps a channel larger than its alpha from spilling into the next
            // one.
            auto un = [&](int shift) { return std::min<uint32_t>(255, (((p >> shift) & 0xff) * 255 + a / 2) / a); };
            dst[x] = (a << 24) | (un(16) << 16) | (un(8) << 8) | un(0);
        }
    }
    return out;
}

// Counts the pitch, not width * 4, so row padding is charged to the budget too; Insert adds and
// subtracts this same figure.
size_t SurfaceBytes(const SDL_Surface* s) { return static_cast<size_t>(s->pitch) * s->h; }

}  // namespace

// --- Rasters ---

Rasters::Rasters(std::string dir, Log& l) : artDir(std::move(dir)), log(l) {
    // A failure here costs only the text: Label checks ttfReady before it touches a font, and
    // sprites still draw.
    ttfReady = TTF_Init() == 0;
    if (!ttfReady) log.Error(std::string("text cannot be drawn: ") + TTF_GetError());
}

Rasters::~Rasters() {
    for (auto& [_, h] : svgs)
        if (h) g_object_unref(h);
    // Fonts have to be closed before TTF_Quit shuts the library down.
    for (auto& [_, f] : fonts)
        if (f) TTF_CloseFont(f);
    if (ttfReady) TTF_Quit();
}

// The key, not the message, decides what counts as a repeat. Loading and drawing a sprite share
// the key 'svg:' plus path, so one file is reported once whichever step fails.
void Rasters::WarnOnce(const std::string& key, const std::string& message) {
    if (warned.insert(key).second) log.Error(message);
}

const Raster* Rasters::Lookup(const std::string& key) {
    auto it = index.find(key);
    if (it == index.end()) return nullptr;
    // Splicing moves the node to the front without copying it, so the iterators in index and the
    // raster pointers stay valid.
    lru.splice(lru.begin(), lru, it->second);
    return &it->second->raster;
}

// Call only after Lookup has missed on the key. The pointer returned holds until its entry is
// evicted, which a later Insert may do.
const Raster* Rasters::Insert(const std::string& key, SurfacePtr surface) {
    size_t size = SurfaceBytes(surface.get());
    // The newest entry is never evicted, so a raster larger than the budget still draws once.
    while (!lru.empty() && bytes + size > kBudgetBytes) {
        // The size is taken off and the index entry erased while the node still exists, because
        // both need its surface or key. An 8192 by 8192 raster takes exactly the 256 MiB budget,
        // so it empties the list first.
        bytes -= SurfaceBytes(lru.back().raster.surface.get());
        index.erase(lru.back().key);
        lru.pop_back();
    }
    lru.push_front(Entry{key, Raster{std::move(surface), nextSerial++}});
    index[key] = lru.begin();
    bytes += size;
    return &lru.front().raster;
}

RsvgHandle* Rasters::Svg(const std::string& path) {
    auto it = svgs.find(path);
    if (it != svgs.end()) return it->second;
    RsvgHandle* handle = nullptr;
    if (!SafeRelativePath(path)) {
        WarnOnce("svg:" + path, "sprite '" + path + "': not a path inside " + artDir);
    } else {
        std::string file = artDir + "/" + path;
        GError* error = nullptr;
        handle = rsvg_handle_new_from_file(file.c_str(), &error);
        if (!handle) {
            WarnOnce("svg:" + path, "sprite '" + path + "': " + file + ": " + (error ? error->message : "cannot be read"));
            if (error) g_error_free(error);
        }
    }
    // Failures are stored as well, so a bad path is not opened again on every frame.
    svgs[path] = handle;
    return handle;
}

// Tries the pixel size first, then the viewBox, then a fixed square. With a handle there is always
// a result, which Sprite relies on when it dereferences without a check.
std::optional<Vec2> Rasters::SpriteSize(const std::string& path) {
    RsvgHandle* h = Svg(path);
    if (!h) return std::nullopt;
    double w = 0, hh = 0;
    if (rsvg_handle_get_intrinsic_size_in_pixels(h, &w, &hh) && w > 0 && hh > 0)
        return Vec2{static_cast<float>(w), static_cast<float>(hh)};
    // Sizes given in percentages have no pixel size; the viewBox still tells the shape.
    gboolean hasW, hasH, hasBox;
    RsvgLength lw, lh;
    RsvgRectangle box;
    rsvg_handle_get_intrinsic_dimensions(h, &hasW, &lw, &hasH, &lh, &hasBox, &box);
    if (hasBox && box.width > 0 && box.height > 0)
        return Vec2{static_cast<float>(box.width), static_cast<float>(box.height)};
    // With neither a pixel size nor a usable viewBox, the drawing is treated as a square.
    return Vec2{100, 100};
}

const Raster* Rasters::Sprite(const std::string& path, int w, int h) {
    w = std::clamp(w, 1, kMaxSide);
    h = std::clamp(h, 1, kMaxSide);
    // The key is built after clamping, so all requests beyond kMaxSide on a side share one raster.
    std::string key = "s:" + std::to_string(w) + "x" + std::to_string(h) + ":" + path;
    if (auto* hit = Lookup(key)) return hit;
    RsvgHandle* handle = Svg(path);
    if (!handle) return nullptr;
    Vec2 own = *SpriteSize(path);

    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(image);
    // The viewport keeps the SVG's own proportions and this scale does the stretching: a 50 by 100
    // drawing wanted at 100 by 100 is scaled by 2 across and 1 down.
    cairo_scale(cr, w / own.x, h / own.y);
    RsvgRectangle viewport{0, 0, own.x, own.y};
    GError* error = nullptr;
    bool ok = rsvg_handle_render_document(handle, cr, &viewport, &error);
    cairo_destroy(cr);
    // Cairo may hold back drawing until flushed, and FromCairo reads the pixel memory directly.
    cairo_surface_flush(image);
    SurfacePtr surface;
    if (ok && cairo_surface_status(image) == CAIRO_STATUS_SUCCESS) surface = FromCairo(image, w, h);
    cairo_surface_destroy(image);
    if (!ok) {
        WarnOnce("svg:" + path, "sprite '" + path + "': " + (error ? error->message : "cannot be drawn"));
        if (error) g_error_free(error);
        return nullptr;
    }
    if (!surface) return nullptr;
    return Insert(key, std::move(surface));
}

// Opens one font per pixel size and weight and keeps it until destruction. A null result is
// remembered too, so a missing font is searched for once per size and weight.
TTF_Font* Rasters::Font(int px, bool bold) {
    auto key = std::make_pair(px, bold);
    auto it = fonts.find(key);
    if (it != fonts.end()) return it->second;
    TTF_Font* font = nullptr;
    std::string file = FontFile(artDir, bold);
    if (file.empty()) {
        WarnOnce(bold ? "font:bold" : "font:regular",
                 std::string("text cannot be drawn: no ") + (bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf") +
                     " (install fonts-dejavu-core)");
    } else if (!(font = TTF_OpenFont(file.c_str(), px))) {
        WarnOnce("font:" + file, "text cannot be drawn: " + file + ": " + TTF_GetError());
    }
    fonts[key] = font;
    return font;
}

const Raster* Rasters::Label(const std::string& text, int px, bool bold, int wrapWidth, HAlign align) {
    if (text.empty() || !ttfReady) return nullptr;
    px = std::clamp(px, 1, 512);
    wrapWidth = std::max(0, wrapWidth);
    // Colour is left out because text is set in white and tinted when painted. The text comes
    // last, after fields of fixed form, so a colon inside it cannot make two keys alike.
    std::string key = "t:" + std::to_string(px) + (bold ? "b" : "r") + std::to_string(wrapWidth) + ":" +
                      std::to_string(static_cast<int>(align)) + ":" + text;
    if (auto* hit = Lookup(key)) return hit;
    TTF_Font* font = Font(px, bold);
    if (!font) return nullptr;
    // The alignment is a setting of the font object, which labels of every alignment share, so it
    // is set again before each rendering.
    TTF_SetFontWrappedAlign(font, align == HAlign::Left    ? TTF_WRAPPED_ALIGN_LEFT
                                  : align == HAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                           : TTF_WRAPPED_ALIGN_CENTER);
    // A wrap width of 0 makes SDL_ttf break lines only at newlines.
    SurfacePtr rendered(TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), SDL_Color{255, 255, 255, 255}, wrapWidth));
    if (!rendered) {
        WarnOnce("text:" + text, "text '" + text + "' cannot be drawn: " + TTF_GetError());
        return nullptr;
    }
    SurfacePtr surface(SDL_ConvertSurfaceFormat(rendered.get(), SDL_PIXELFORMAT_ARGB8888, 0));
    if (!surface) return nullptr;
    return Insert(key, std::move(surface));
}

// --- Painter ---

Painter::Painter(SDL_Renderer* t) : target(t) {}

// Textures belong to the renderer, so this has to run while the target still exists.
Painter::~Painter() {
    for (auto& [_, c] : textures) SDL_DestroyTexture(c.texture);
    if (white) SDL_DestroyTexture(white);
}

// One white pixel, made on first use and stretched and tinted for every fill. If it cannot be
// made, the null goes to Draw, which ignores it, and the next fill tries again.
SDL_Texture* Painter::White() {
    if (!white) {
        SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_ARGB8888));
        if (!s) return nullptr;
        *static_cast<uint32_t*>(s->pixels) = 0xffffffff;
        white = SDL_CreateTextureFromSurface(target, s.get());
        if (white) SDL_SetTextureBlendMode(white, SDL_BLENDMODE_BLEND);
    }
    return white;
}

// Finds or uploads the texture for a raster and stamps it with the current paint, which is what
// keeps Evict from dropping it.
SDL_Texture* Painter::TextureFor(const Raster& raster) {
    auto it = textures.find(raster.serial);
    if (it != textures.end()) {
        it->second.lastPaint = paints;
        return it->second.texture;
    }
    SDL_Texture* t = SDL_CreateTextureFromSurface(target, raster.surface.get());
    if (!t) return nullptr;
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    textures[raster.serial] = Cached{t, paints};
    return t;
}

void Painter::Evict() {
    // Textures not drawn for a few seconds' worth of frames go; rasters stay cached in memory.
    constexpr long long kKeep = 240;
    for (auto it = textures.begin(); it != textures.end();) {
        // A texture last used in paint 10 survives paint 250, where the difference is 240, and
        // goes in paint 251.
        if (paints - it->second.lastPaint > kKeep) {
            SDL_DestroyTexture(it->second.texture);
            // Erasing invalidates the iterator, so the loop goes on from the one erase returns.
            it = textures.erase(it);
        } else {
            ++it;
        }
    }
}

void Painter::Draw(SDL_Texture* texture, const DrawOp& op, SDL_FPoint center, SDL_FPoint size) {
    if (!texture) return;
    // Colour and alpha modulation stay on the texture, and several elements may share it, so both
    // are set before every copy. White pixels take on exactly the element's colour.
    SDL_SetTextureColorMod(texture, op.color.r, op.color.g, op.color.b);
    SDL_SetTextureAlphaMod(texture, op.color.a);
    SDL_FRect dst{center.x - size.x / 2, center.y - size.y / 2, size.x, size.y};
    // A null pivot makes SDL turn the texture about the centre of dst, which is the centre passed
    // in.
    SDL_RenderCopyExF(target, texture, nullptr, &dst, op.angle, nullptr, op.mirrored ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE);
}

void Painter::Paint(const DisplayList& list, Rasters& rasters) {
    // Counted before drawing, so textures used now carry this number and Evict sees an age of 0
    // for them.
    ++paints;
    for (const DrawOp& op : list.ops) {
        // Nothing of an element reaches the screen outside the circle around its rectangle.
        float reach = 0.5f * std::hypot(op.size.x, op.size.y);
        // A 300 by 400 element has a reach of 250, so one centred at x = -251 is skipped whatever
        // its angle.
        if (op.center.x + reach < 0 || op.center.y + reach < 0 || op.center.x - reach > list.width ||
            op.center.y - reach > list.height)
            continue;
        SDL_FPoint center{op.center.x, op.center.y};
        SDL_FPoint size{op.size.x, op.size.y};
        switch (op.kind) {
            case DrawKind::Fill:
                Draw(White(), op, center, size);
                break;
            case DrawKind::Sprite: {
                if (op.preserveAspect) {
                    auto own = rasters.SpriteSize(op.sprite);
                    if (!own) break;
                    // The smaller ratio fits the sprite inside the rectangle: a 50 by 50 drawing
                    // in 200 by 100 gets k = min(4, 2) = 2 and is drawn at 100 by 100.
                    float k = std::min(size.x / own->x, size.y / own->y);
                    size = {own->x * k, own->y * k};
                }
                int w = static_cast<int>(std::lround(size.x)), h = static_cast<int>(std::lround(size.y));
                // Tested here because Sprite would raise a zero side to one pixel and draw it.
                if (w < 1 || h < 1) break;
                if (const Raster* r = rasters.Sprite(op.sprite, w, h)) Draw(TextureFor(*r), op, center, size);
                break;
            }
            case DrawKind::Label: {
                int px = static_cast<int>(std::lround(op.fontPx));
                if (px < 1) break;
                const Raster* r = rasters.Label(op.text, px, op.bold, static_cast<int>(std::lround(size.x)), op.align);
                if (!r) break;
                float tw = static_cast<float>(r->surface->w), th = static_cast<float>(r->surface->h);
                // Placed inside the unrotated rectangle, then turned with it about its centre.
                float dx = op.align == HAlign::Left ? (tw - size.x) / 2 : op.align == HAlign::Right ? (size.x - tw) / 2 : 0;
                // Offsets run from the rectangle's centre to the label's: a label 20 high at the
                // top of a rectangle 50 high gets (20 - 50) / 2 = -15, which puts its upper edge
                // at -25, the rectangle's own.
                float dy = op.valign == VAlign::Top ? (th - size.y) / 2 : op.valign == VAlign::Bottom ? (size.y - th) / 2 : 0;
                // Mirroring flips top and bottom, so a label at the top has to move to the bottom
                // as well.
                if (op.mirrored) dy = -dy;
                float rad = op.angle * 3.14159265358979f / 180.f;
                float cs = std::cos(rad), sn = std::sin(rad);
                // With y pointing down this turns clockwise, as SDL does: at 90 degrees an offset
                // of (-60, 0) becomes (0, -60).
                SDL_FPoint at{center.x + dx * cs - dy * sn, center.y + dx * sn + dy * cs};
                Draw(TextureFor(*r), op, at, SDL_FPoint{tw, th});
                break;
            }
        }
    }
    Evict();
}

}  // namespace qm
