/*
 * Keeps SDL textures under string keys, each with its size, opacity, byte count and the serial of
 * the draw that last used it. New art comes in either as a finished surface through Put, or by
 * Begin, painting into the locked texture, then Finish; Make picks between the two by renderer.
 * Both ways end in Keep, which sets the blend mode and adds the bytes to the running total. Trim
 * uses that total and the serials to decide which textures go, so Find has to be given the serial
 * of the current draw.
 */
#include "TextureStore.h"

#include <algorithm>
#include <vector>

#include <SDL.h>

namespace qm {

namespace {
// Pixels are read as 32-bit words, so a surface with alpha must have four bytes a pixel. One
// without alpha counts as opaque unread.
bool AllOpaque(SDL_Surface* s) {
    if (!SDL_ISPIXELFORMAT_ALPHA(s->format->format)) return true;
    if (SDL_MUSTLOCK(s)) SDL_LockSurface(s);
    bool opaque = true;
    for (int y = 0; y < s->h && opaque; ++y) {
        auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x)
            if ((row[x] & s->format->Amask) != s->format->Amask) {
                opaque = false;
                break;
            }
    }
    if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
    return opaque;
}
}  // namespace

TextureStore::Entry* TextureStore::Find(const std::string& key, uint64_t drawSerial) {
    auto it = entries.find(key);
    if (it == entries.end()) return nullptr;
    it->second.lastUsed = drawSerial;
    return &it->second;
}

// Leaves lastUsed alone, so looking an entry up this way does not protect it from Trim.
TextureStore::Entry* TextureStore::Peek(const std::string& key) {
    auto it = entries.find(key);
    return it == entries.end() ? nullptr : &it->second;
}

// A renderer that cannot be queried counts as one that does not.
bool TextureStore::KeepsPixels() const {
    SDL_RendererInfo info{};
    return SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
}

// Takes over the surface: it is freed here even when no texture could be made from it.
TextureStore::Entry* TextureStore::Put(const std::string& key, SDL_Surface* surface, uint64_t drawSerial) {
    if (!surface) return nullptr;
    MakeRoom(static_cast<size_t>(surface->w) * surface->h * 4, drawSerial);
    Entry e;
    e.w = surface->w;
    e.h = surface->h;
    e.opaque = AllOpaque(surface);
    e.texture = SDL_CreateTextureFromSurface(renderer, surface);
    SDL_FreeSurface(surface);
    if (!e.texture) return nullptr;
    return Keep(key, e, drawSerial);
}

// Expects alpha in the top byte. A row's pixels are ANDed together and tested once: a single alpha
// of 0x80 among 0xFF leaves 0x80, which is not 255. A raster with no pixels counts as opaque.
bool AllOpaque(const uint8_t* pixels, int pitch, int w, int h) {
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<const uint32_t*>(pixels + static_cast<size_t>(y) * pitch);
        uint32_t all = 0xFF000000u;
        for (int x = 0; x < w; ++x) all &= row[x];
        if ((all >> 24) != 255) return false;
    }
    return true;
}

TextureStore::Entry* TextureStore::Make(const std::string& key, int w, int h, uint64_t drawSerial, const Painter& draw,
                                        bool likelyOpaque) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0 || !(info.flags & SDL_RENDERER_SOFTWARE)) {
        // A GPU texture keeps no pixels of its own to write into: through a surface.
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        int opaque = -1;
        if (s && !draw(static_cast<uint8_t*>(s->pixels), s->pitch, opaque)) {
            SDL_FreeSurface(s);
            return nullptr;
        }
        // A surface that could not be created arrives as null, which Put answers with null. The
        // painter's opaque value is not passed on, since Put scans the pixels itself.
        return Put(key, s, drawSerial);
    }
    Open open;
    if (!Begin(w, h, likelyOpaque, drawSerial, open)) return nullptr;
    int opaque = -1;
    bool ok = draw(open.pixels, open.pitch, opaque);
    return Finish(key, open, drawSerial, ok, opaque);
}

// On success the texture stays locked until Finish or Abandon gets the same Open. On failure
// out.texture is null, which both of them accept.
bool TextureStore::Begin(int w, int h, bool likelyOpaque, uint64_t drawSerial, Open& out) {
    // Opaque art goes into a texture without alpha: faded (alpha mod over an opaque source) it
    // then takes SDL's fast constant-alpha blit, not the generic per-pixel path that costs some
    // 20 ms a full 1080 x 1920 frame. Both formats keep the same four bytes a pixel.
    uint32_t format = likelyOpaque ? SDL_PIXELFORMAT_RGB888 : SDL_PIXELFORMAT_ARGB8888;
    out = Open{};
    MakeRoom(static_cast<size_t>(w) * h * 4, drawSerial);
    out.w = w;
    out.h = h;
    out.likelyOpaque = likelyOpaque;
    out.texture = SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_STREAMING, w, h);
    if (!out.texture) return false;
    void* pixels = nullptr;
    if (SDL_LockTexture(out.texture, nullptr, &pixels, &out.pitch) != 0) {
        SDL_DestroyTexture(out.texture);
        out.texture = nullptr;
        return false;
    }
    out.pixels = static_cast<uint8_t*>(pixels);
    return true;
}

void TextureStore::Abandon(Open& open) {
    if (open.texture) {
        SDL_UnlockTexture(open.texture);
        SDL_DestroyTexture(open.texture);
    }
    open = Open{};
}

// opaque is 1 or 0 where the painter knows, and negative to have the pixels scanned.
TextureStore::Entry* TextureStore::Finish(const std::string& key, Open& open, uint64_t drawSerial, bool ok, int opaque) {
    Entry e;
    e.w = open.w;
    e.h = open.h;
    e.texture = open.texture;
    void* pixels = open.pixels;
    int pitch = open.pitch;
    bool likelyOpaque = open.likelyOpaque;
    // Emptied once its fields are copied, so a later Abandon of the same Open cannot destroy the
    // texture a second time.
    open = Open{};
    if (!e.texture) return nullptr;
    if (ok) e.opaque = opaque >= 0 ? opaque == 1 : AllOpaque(static_cast<const uint8_t*>(pixels), pitch, e.w, e.h);
    if (ok && e.opaque != likelyOpaque) {
        // Guessed wrong (a new raster, or a kept one that changed): into the other format.
        uint32_t other = e.opaque ? SDL_PIXELFORMAT_RGB888 : SDL_PIXELFORMAT_ARGB8888;
        SDL_Texture* t = SDL_CreateTexture(renderer, other, SDL_TEXTUREACCESS_STREAMING, e.w, e.h);
        // The copy reads from the first texture's locked memory, so that one is unlocked only
        // afterwards. Null pixels then mark the unlock as done.
        if (t && SDL_UpdateTexture(t, nullptr, pixels, pitch) == 0) {
            SDL_UnlockTexture(e.texture);
            pixels = nullptr;
            SDL_DestroyTexture(e.texture);
            e.texture = t;
        } else {
            if (t) SDL_DestroyTexture(t);
            // Without alpha a translucent raster would draw wrong: not drawn rather.
            if (!e.opaque) ok = false;
        }
    }
    if (pixels) SDL_UnlockTexture(e.texture);
    if (!ok) {
        SDL_DestroyTexture(e.texture);
        return nullptr;
    }
    return Keep(key, e, drawSerial);
}

TextureStore::Entry* TextureStore::Keep(const std::string& key, Entry e, uint64_t drawSerial) {
    // Blending costs twice as much as a plain copy, so opaque art goes without it.
    SDL_SetTextureBlendMode(e.texture, e.opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    // Smooth edges when turned or drawn scaled; a plain copy at its own size is unaffected.
    SDL_SetTextureScaleMode(e.texture, SDL_ScaleModeLinear);
    // Widened before multiplying, so the product is not computed in int: 1080 x 1920 gives
    // 8,294,400 bytes.
    e.bytes = static_cast<size_t>(e.w) * e.h * 4;
    e.lastUsed = drawSerial;
    // An older texture under the same key is destroyed and its bytes subtracted first; otherwise
    // it would leak and total would count both.
    Remove(key);
    total += e.bytes;
    return &(entries[key] = e);
}

void TextureStore::Remove(const std::string& key) {
    auto it = entries.find(key);
    if (it == entries.end()) return;
    total -= it->second.bytes;
    SDL_DestroyTexture(it->second.texture);
    entries.erase(it);
}

// Entries used in drawSerial or later stay, so total can end above toBytes. With 100 bytes held, a
// limit of 60 and older entries of 30, 20 and 10 bytes, oldest first, the first two go and 50
// remain.
void TextureStore::Trim(uint64_t drawSerial, size_t toBytes) {
    if (total <= toBytes) return;
    // Keys are copied out because Remove erases from entries, which must not happen while looping
    // over it.
    std::vector<std::pair<uint64_t, std::string>> byAge;
    for (auto& [key, e] : entries)
        if (e.lastUsed < drawSerial) byAge.emplace_back(e.lastUsed, key);
    std::sort(byAge.begin(), byAge.end());
    for (auto& [age, key] : byAge) {
        if (total <= toBytes) break;
        // Called before Remove, while the entry's texture still exists and can be read.
        if (dropping) dropping(key, entries.at(key));
        Remove(key);
    }
}

// Entries go whatever their age, and dropping is not called for them.
void TextureStore::Clear() {
    for (auto& [key, e] : entries) SDL_DestroyTexture(e.texture);
    entries.clear();
    total = 0;
}

}  // namespace qm
