#include "Renderer.h"

#include <algorithm>
#include <cmath>

#include <SDL.h>

#include "platform/Engine.h"

namespace qm {

namespace {

// The letterbox bars and anything the canvas leaves uncovered.
constexpr SDL_Color kBackdrop{0x3b, 0x2a, 0x22, 255};

SDL_Rect AroundCentre(Vec2 centre, float w, float h) {
    int iw = static_cast<int>(std::lround(w)), ih = static_cast<int>(std::lround(h));
    return {static_cast<int>(std::lround(centre.x - iw / 2.0)), static_cast<int>(std::lround(centre.y - ih / 2.0)), iw, ih};
}

// Modulation and blending cost time in the software renderer: only on when the item needs them.
void Modulate(SDL_Texture* t, bool opaque, Color32 c) {
    SDL_SetTextureColorMod(t, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(t, c.a);
    SDL_SetTextureBlendMode(t, opaque && c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
}

void Blit(SDL_Renderer* r, SDL_Texture* t, bool opaque, Color32 c, const SDL_Rect& dst, float angle, bool flip) {
    Modulate(t, opaque, c);
    if (angle == 0 && !flip) SDL_RenderCopy(r, t, nullptr, &dst);
    else SDL_RenderCopyEx(r, t, nullptr, &dst, angle, nullptr, flip ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
}

void Fill(SDL_Renderer* r, const DrawItem& item) {
    Color32 c = item.color;
    SDL_SetRenderDrawBlendMode(r, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    if (item.angle == 0) {
        SDL_Rect rect = AroundCentre(item.centre, item.size.x, item.size.y);
        SDL_SetRenderDrawColor(r, c.r, c.g, c.b, c.a);
        SDL_RenderFillRect(r, &rect);
        return;
    }
    float rad = item.angle * 3.14159265358979f / 180.f, cs = std::cos(rad), sn = std::sin(rad);
    float hx = item.size.x / 2, hy = item.size.y / 2;
    SDL_Vertex v[4];
    const float corners[4][2] = {{-hx, -hy}, {hx, -hy}, {hx, hy}, {-hx, hy}};
    for (int i = 0; i < 4; ++i) {
        float x = corners[i][0], y = corners[i][1];
        v[i].position = {item.centre.x + x * cs - y * sn, item.centre.y + x * sn + y * cs};
        v[i].color = {c.r, c.g, c.b, c.a};
        v[i].tex_coord = {0, 0};
    }
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(r, nullptr, v, 4, indices, 6);
}

// Where a label's texture sits inside its rectangle, turned with the rectangle.
SDL_Rect PlaceLabel(const DrawItem& item, int w, int h) {
    float dx = item.align == HAlign::Left ? (w - item.size.x) / 2 : item.align == HAlign::Right ? (item.size.x - w) / 2 : 0;
    float dy = item.valign == VAlign::Top ? (h - item.size.y) / 2 : item.valign == VAlign::Bottom ? (item.size.y - h) / 2 : 0;
    if (item.flipX) dx = -dx;
    float rad = item.angle * 3.14159265358979f / 180.f, cs = std::cos(rad), sn = std::sin(rad);
    Vec2 centre{item.centre.x + dx * cs - dy * sn, item.centre.y + dx * sn + dy * cs};
    return AroundCentre(centre, static_cast<float>(w), static_cast<float>(h));
}

struct Prepared {
    const DrawItem* item;
    TextureStore::Entry* texture = nullptr;
    int w = 0, h = 0;
};

bool Covers(const Prepared& p, const ViewportLayout& v) {
    const DrawItem& i = *p.item;
    if (i.color.a != 255 || i.angle != 0 || i.kind == DrawKind::Text) return false;
    if (i.kind == DrawKind::Sprite && !(p.texture && p.texture->opaque)) return false;
    SDL_Rect r = AroundCentre(i.centre, static_cast<float>(p.w), static_cast<float>(p.h));
    return r.x <= 0 && r.y <= 0 && r.x + r.w >= v.w && r.y + r.h >= v.h;
}

}  // namespace

bool VisiblePart(Vec2 centre, float w, float h, float angle, bool flip, int texW, int texH, int vw, int vh, SpritePart& out) {
    float limit = 2.f * static_cast<float>(vw + vh);
    if (w <= limit && h <= limit) return false;
    out = {};
    if (!(w > 0 && h > 0) || texW <= 0 || texH <= 0 || !std::isfinite(w) || !std::isfinite(h)) return true;
    double rad = angle * 3.14159265358979 / 180, cs = std::cos(rad), sn = std::sin(rad);
    // The viewport's centre in the sprite's own unturned frame, and a square around it that
    // holds the viewport however it is turned.
    double dx = vw / 2.0 - centre.x, dy = vh / 2.0 - centre.y;
    double lx = dx * cs + dy * sn, ly = -dx * sn + dy * cs;
    double half = std::hypot(vw, vh) / 2 + 2;
    double x0 = std::max(-w / 2.0, lx - half), x1 = std::min(w / 2.0, lx + half);
    double y0 = std::max(-h / 2.0, ly - half), y1 = std::min(h / 2.0, ly + half);
    if (x0 >= x1 || y0 >= y1) return true;
    // To whole texture pixels, and back to the frame, so the scale stays exactly that of the whole.
    double sx = texW / double(w), sy = texH / double(h);
    double ua = flip ? (w / 2.0 - x1) * sx : (x0 + w / 2.0) * sx, ub = flip ? (w / 2.0 - x0) * sx : (x1 + w / 2.0) * sx;
    int u0 = std::clamp(static_cast<int>(std::floor(ua)), 0, texW), u1 = std::clamp(static_cast<int>(std::ceil(ub)), 0, texW);
    int v0 = std::clamp(static_cast<int>(std::floor((y0 + h / 2.0) * sy)), 0, texH);
    int v1 = std::clamp(static_cast<int>(std::ceil((y1 + h / 2.0) * sy)), 0, texH);
    if (u0 >= u1 || v0 >= v1) return true;
    x0 = flip ? w / 2.0 - u1 / sx : u0 / sx - w / 2.0;
    x1 = flip ? w / 2.0 - u0 / sx : u1 / sx - w / 2.0;
    y0 = v0 / sy - h / 2.0;
    y1 = v1 / sy - h / 2.0;
    double cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
    double px = centre.x + cx * cs - cy * sn, py = centre.y + cx * sn + cy * cs;
    out.src = {u0, v0, u1 - u0, v1 - v0};
    out.dst = {static_cast<float>(px - (x1 - x0) / 2), static_cast<float>(py - (y1 - y0) / 2), static_cast<float>(x1 - x0),
               static_cast<float>(y1 - y0)};
    return true;
}

Renderer::Renderer(Window& w, const std::string& assetsDir)
    : window(w), sprites(w.Sdl(), assetsDir + "/art"), texts(w.Sdl()) {}

void Renderer::Invalidate() {
    dirty = true;
    lastLog = nullptr;
}

void Renderer::DropTextures() {
    sprites.DropTextures();
    texts.DropTextures();
    dirty = true;
}

bool Renderer::Draw(Engine& engine) {
    lastLog = &engine.Logger();
    DrawList list = BuildDrawList(engine);
    bool changed = !(list == last);
    if (!changed && !dirty && !refine && window.Layout() == drawnLayout) return false;
    // While the picture moves, a sprite changing size each frame draws scaled; once it holds
    // still the next pass draws everything at its exact size.
    Render(list, changed, engine.Logger());
    last = std::move(list);
    dirty = false;
    return true;
}

void Renderer::Render(const DrawList& list, bool mayStandIn, Log& log) {
    SDL_Renderer* r = window.Sdl();
    ++serial;
    refine = false;
    ViewportLayout layout = window.Layout();

    std::vector<Prepared> items;
    items.reserve(list.size());
    for (const DrawItem& item : list) {
        Prepared p{&item};
        if (item.kind == DrawKind::Sprite) {
            int w = static_cast<int>(std::lround(item.size.x)), h = static_cast<int>(std::lround(item.size.y));
            auto found = sprites.Get(item.sprite, w, h, item.preserveAspect, serial, mayStandIn, log);
            if (!found) continue;
            p.texture = found->entry;
            p.w = found->w;
            p.h = found->h;
            if (!found->exact) refine = true;
        } else if (item.kind == DrawKind::Text) {
            p.texture = texts.Get(item, serial, log);
            if (!p.texture) continue;
            p.w = p.texture->w;
            p.h = p.texture->h;
        } else {
            p.w = static_cast<int>(std::lround(item.size.x));
            p.h = static_cast<int>(std::lround(item.size.y));
        }
        items.push_back(p);
    }

    SDL_RenderSetViewport(r, nullptr);
    // Clearing costs as much as a large sprite: skipped when the first item covers the canvas
    // and the target still holds the bars from the last frame.
    bool keepsBars = window.KeepsContent() && layout == drawnLayout && serial > 1;
    if (!keepsBars || items.empty() || !Covers(items.front(), layout)) {
        SDL_SetRenderDrawColor(r, kBackdrop.r, kBackdrop.g, kBackdrop.b, 255);
        SDL_RenderClear(r);
    }
    SDL_Rect viewport{layout.x, layout.y, layout.w, layout.h};
    SDL_RenderSetViewport(r, &viewport);

    for (const Prepared& p : items) {
        const DrawItem& item = *p.item;
        switch (item.kind) {
            case DrawKind::Fill: Fill(r, item); break;
            case DrawKind::Sprite: {
                SpritePart part;
                if (!VisiblePart(item.centre, float(p.w), float(p.h), item.angle, item.flipX, p.texture->w, p.texture->h, layout.w,
                                 layout.h, part)) {
                    Blit(r, p.texture->texture, p.texture->opaque, item.color, AroundCentre(item.centre, float(p.w), float(p.h)),
                         item.angle, item.flipX);
                } else if (part.src.w > 0) {
                    Modulate(p.texture->texture, p.texture->opaque, item.color);
                    SDL_RenderCopyExF(r, p.texture->texture, &part.src, &part.dst, item.angle, nullptr, item.flipX ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
                }
                break;
            }
            case DrawKind::Text:
                Blit(r, p.texture->texture, false, {255, 255, 255, item.color.a}, PlaceLabel(item, p.w, p.h), item.angle, item.flipX);
                break;
        }
    }
    drawnLayout = layout;
    sprites.EndDraw(serial);
    texts.EndDraw(serial);
}

bool Renderer::ReadBack(RgbImage& out) {
    // A target that loses its content on present is drawn again from the same list.
    if (!window.KeepsContent() || serial == 0) Render(last, false, lastLog ? *lastLog : quiet);
    ViewportLayout v = drawnLayout;
    out.width = v.w;
    out.height = v.h;
    out.pixels.assign(static_cast<size_t>(v.w) * v.h * 3, 0);
    SDL_Rect area{v.x, v.y, v.w, v.h};  // SDL clips this against the viewport, in target pixels
    return SDL_RenderReadPixels(window.Sdl(), &area, SDL_PIXELFORMAT_RGB24, out.pixels.data(), v.w * 3) == 0;
}

}  // namespace qm
