#include "Renderer.h"

#include <algorithm>
#include <iterator>
#include <cmath>

#include <SDL.h>

#include "PixelPool.h"
#include "engine/Engine.h"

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

using Prepared = Renderer::Prepared;

bool Covers(const Prepared& p, const ViewportLayout& v) {
    const DrawItem& i = *p.item;
    if (i.color.a != 255 || i.angle != 0 || i.kind == DrawKind::Text) return false;
    if (i.kind == DrawKind::Sprite && !(p.texture && p.texture->opaque)) return false;
    SDL_Rect r = AroundCentre(i.centre, static_cast<float>(p.w), static_cast<float>(p.h));
    return r.x <= 0 && r.y <= 0 && r.x + r.w >= v.w && r.y + r.h >= v.h;
}

// A rectangle turned about its centre, as the box around it, with a pixel or two to spare for
// the smoothed edge.
SDL_Rect Turned(const SDL_Rect& r, float angle) {
    if (angle == 0) return r;
    float rad = angle * 3.14159265358979f / 180.f, cs = std::fabs(std::cos(rad)), sn = std::fabs(std::sin(rad));
    float hx = (r.w * cs + r.h * sn) / 2 + 2, hy = (r.w * sn + r.h * cs) / 2 + 2;
    float cx = r.x + r.w / 2.f, cy = r.y + r.h / 2.f;
    int x0 = static_cast<int>(std::floor(cx - hx)), y0 = static_cast<int>(std::floor(cy - hy));
    int x1 = static_cast<int>(std::ceil(cx + hx)), y1 = static_cast<int>(std::ceil(cy + hy));
    return {x0, y0, x1 - x0, y1 - y0};
}

SDL_Rect Bounds(const DrawItem& item, int w, int h) {
    switch (item.kind) {
        case DrawKind::Text: return Turned(PlaceLabel(item, w, h), item.angle);
        case DrawKind::Fill: return Turned(AroundCentre(item.centre, item.size.x, item.size.y), item.angle);
        default: return Turned(AroundCentre(item.centre, float(w), float(h)), item.angle);
    }
}

long long Area(const SDL_Rect& r) { return static_cast<long long>(r.w) * r.h; }

// A sprite whose rectangle lies wholly off the viewport puts no pixel on it: it gets no
// texture, so a room's other screens take no memory until a swipe brings them in. The test is
// the drawing's own rectangle (a sprite fitted to its rectangle draws inside it), with a pixel
// or two more where it is turned, for the frames turned ahead.
bool OffView(const DrawItem& item, const ViewportLayout& v) {
    constexpr float kFar = 1e6f;  // past this, or not a number: never culled, the cut handles it
    if (!(std::fabs(item.centre.x) < kFar && std::fabs(item.centre.y) < kFar && std::fabs(item.size.x) < kFar &&
          std::fabs(item.size.y) < kFar))
        return false;
    SDL_Rect r = Turned(AroundCentre(item.centre, item.size.x, item.size.y), item.angle);
    int margin = item.angle == 0 ? 0 : 2;
    return r.x + r.w + margin <= 0 || r.y + r.h + margin <= 0 || r.x - margin >= v.w || r.y - margin >= v.h;
}

// More rectangles than this cost more in per-item tests than the pixels they spare.
constexpr size_t kMostRects = 8;
// Past this share of the viewport a whole frame is as cheap.
constexpr double kMostDamage = 0.7;
// Lists that differ by more than a few elements in length are matched only this far.
constexpr size_t kMostMatchCells = 1u << 14;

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

Renderer::Renderer(Window& w, const std::string& assetsDir, bool full, const std::string& cacheDir)
    : window(w), fullRedraw(full), sprites(w.Sdl(), assetsDir + "/art", cacheDir.empty() ? "" : cacheDir + "/rasters"), texts(w.Sdl()),
      spins(w.Sdl()) {
    // The first frame's backdrop: a texture the size of the viewport.
    ViewportLayout v = window.Layout();
    WarmPixelBlock(static_cast<size_t>(v.w) * v.h * 4 + 4096);
}

void Renderer::Invalidate() {
    dirty = true;
    lastLog = nullptr;
}

void Renderer::DropTextures() {
    sprites.DropTextures();
    texts.DropTextures();
    spins.Clear();
    dirty = true;
}

bool Renderer::Draw(Engine& engine) {
    lastLog = &engine.Logger();
    // What the frames before rasterised goes to the disk cache now that they are out: a
    // full-screen picture's worth a frame, so a new room's art spreads over a few.
    sprites.WriteKept(8u << 20);
    // A new scene: the old one's textures go before the new one's art is rasterised, so two
    // rooms are never held at once.
    if (engine.SceneLoadCount() != drawnScene) {
        drawnScene = engine.SceneLoadCount();
        sprites.Release(serial + 1, 0);
        texts.Release(serial + 1, 0);
    }
    BuildDrawList(engine, building);
    bool changed = !(building == last);
    if (!changed && !dirty && !refine && window.Layout() == drawnLayout) return false;
    if (drawOnRead) {
        std::swap(last, building);
        drawnLayout = window.Layout();
        unread = true;
        dirty = false;
        return true;
    }
    // While the picture moves, a sprite changing size each frame draws scaled; once it holds
    // still the next pass draws everything at its exact size.
    Render(building, changed, engine.Logger());
    std::swap(last, building);
    std::swap(lastPlaced, placed);
    dirty = false;
    return true;
}

void Renderer::Prepare(const DrawList& list, bool mayStandIn, Log& log, std::vector<Placed>& out) {
    items.clear();
    out.assign(list.size(), Placed{});
    ViewportLayout view = window.Layout();
    const int cutPast = 2 * (view.w + view.h);  // as VisiblePart cuts
    size_t first = FirstShown(list, mayStandIn, log, view);
    // Rasters this draw must make from SVGs are made side by side first, all done before the
    // loop below takes them up in order.
    for (size_t i = first; i < list.size(); ++i)
        if (const DrawItem& item = list[i]; item.kind == DrawKind::Sprite && !OffView(item, view))
            sprites.Ahead(item.sprite, static_cast<int>(std::lround(item.size.x)), static_cast<int>(std::lround(item.size.y)),
                          item.preserveAspect, serial, mayStandIn, log);
    // While the helpers paint: the labels, which the main thread alone can make.
    for (size_t i = first; i < list.size(); ++i)
        if (list[i].kind == DrawKind::Text) texts.Get(list[i], serial, log);
    sprites.RasteriseAhead();
    for (size_t i = first; i < list.size(); ++i) {
        const DrawItem& item = list[i];
        Prepared p;
        p.item = &item;
        bool exact = true;
        if (item.kind == DrawKind::Sprite) {
            if (OffView(item, view)) continue;
            int w = static_cast<int>(std::lround(item.size.x)), h = static_cast<int>(std::lround(item.size.y));
            auto found = sprites.Get(item.sprite, w, h, item.preserveAspect, serial, mayStandIn, log);
            if (!found) continue;
            p.texture = found->entry;
            p.w = found->w;
            p.h = found->h;
            exact = found->exact;
            if (!exact) refine = true;
        } else if (item.kind == DrawKind::Text) {
            p.texture = texts.Get(item, serial, log);
            if (!p.texture) continue;
            p.w = p.texture->w;
            p.h = p.texture->h;
        } else {
            p.w = static_cast<int>(std::lround(item.size.x));
            p.h = static_cast<int>(std::lround(item.size.y));
        }
        p.bounds = Bounds(item, p.w, p.h);
        // Turning from one frame to the next: drawn from a frame turned beforehand, and exactly
        // once it holds still. (Sprites far larger than the screen are cut, never turned whole.)
        if (item.kind == DrawKind::Sprite && (item.angle != 0 || spins.Tracking()) && p.w <= cutPast && p.h <= cutPast &&
            spins.Turning(p.texture->texture, p.w, p.h, item.flipX, item.angle, serial)) {
            p.spin = spins.Get(p.texture->texture, p.w, p.h, item.flipX, item.angle, serial);
            if (p.spin.texture) {
                SDL_Rect frame = AroundCentre(item.centre, float(p.spin.src.w), float(p.spin.src.h));
                SDL_UnionRect(&p.bounds, &frame, &p.bounds);
                exact = false;
                refine = true;
            }
        }
        out[i] = {p.bounds, true, exact};
        items.push_back(p);
    }
}

size_t Renderer::FirstShown(const DrawList& list, bool mayStandIn, Log& log, const ViewportLayout& view) {
    for (size_t i = list.size(); i-- > 1;) {
        const DrawItem& item = list[i];
        if (item.kind != DrawKind::Sprite || item.color.a != 255 || item.angle != 0) continue;
        SDL_Rect r = AroundCentre(item.centre, item.size.x, item.size.y);
        if (!(r.x <= 0 && r.y <= 0 && r.x + r.w >= view.w && r.y + r.h >= view.h)) continue;
        // Only worth knowing (it may be rasterised on its own for it) with something to spare.
        bool under = false;
        for (size_t j = 0; j < i && !under; ++j)
            under = list[j].kind == DrawKind::Text || (list[j].kind == DrawKind::Sprite && !OffView(list[j], view));
        if (!under) return 0;
        int w = static_cast<int>(std::lround(item.size.x)), h = static_cast<int>(std::lround(item.size.y));
        auto found = sprites.Get(item.sprite, w, h, item.preserveAspect, serial, mayStandIn, log);
        if (!found) continue;
        Prepared p;
        p.item = &item;
        p.texture = found->entry;
        p.w = found->w;
        p.h = found->h;
        if (Covers(p, view)) return i;
    }
    return 0;
}

void Renderer::AddDamage(const SDL_Rect& r) {
    if (r.w > 0 && r.h > 0) damage.push_back(r);
}

bool Renderer::Damage(const DrawList& now, const std::vector<Placed>& placedNow) {
    damage.clear();
    // Elements paired in order, each equal to its partner and drawn the same way, give the same
    // pixels wherever no unpaired element reaches: only the unpaired ones' bounds need drawing.
    auto same = [&](size_t i, size_t j) {
        const Placed &a = lastPlaced[i], &b = placedNow[j];
        return a.drawn == b.drawn && a.exact && b.exact && last[i] == now[j];
    };
    auto dropOld = [&](size_t i) { if (lastPlaced[i].drawn) AddDamage(lastPlaced[i].bounds); };
    auto dropNew = [&](size_t j) { if (placedNow[j].drawn) AddDamage(placedNow[j].bounds); };
    size_t n = last.size(), m = now.size(), pre = 0, suf = 0;
    while (pre < n && pre < m && same(pre, pre)) ++pre;
    while (suf < n - pre && suf < m - pre && same(n - 1 - suf, m - 1 - suf)) ++suf;
    size_t a = n - pre - suf, b = m - pre - suf;
    if (a == b) {
        for (size_t k = pre; k < pre + a; ++k)
            if (!same(k, k)) {
                dropOld(k);
                dropNew(k);
            }
    } else if ((a + 1) * (b + 1) <= kMostMatchCells) {
        // The longest run of pairs, so a shown or hidden element costs only its own rectangle.
        size_t cols = b + 1;
        lcs.assign((a + 1) * cols, 0);
        auto at = [&](size_t i, size_t j) -> uint16_t& { return lcs[i * cols + j]; };
        for (size_t i = a; i-- > 0;)
            for (size_t j = b; j-- > 0;)
                at(i, j) = same(pre + i, pre + j) ? uint16_t(at(i + 1, j + 1) + 1) : std::max(at(i + 1, j), at(i, j + 1));
        size_t i = 0, j = 0;
        while (i < a && j < b) {
            if (same(pre + i, pre + j) && at(i, j) == at(i + 1, j + 1) + 1) {
                ++i;
                ++j;
            } else if (at(i + 1, j) >= at(i, j + 1)) {
                dropOld(pre + i++);
            } else {
                dropNew(pre + j++);
            }
        }
        while (i < a) dropOld(pre + i++);
        while (j < b) dropNew(pre + j++);
    } else {
        return false;
    }

    // Clipped drawing must never touch a pixel twice: rectangles that meet become one, and so
    // do the two that grow least together while there are too many.
    SDL_Rect view{0, 0, drawnLayout.w, drawnLayout.h};
    for (auto& r : damage) SDL_IntersectRect(&r, &view, &r);
    std::erase_if(damage, [](const SDL_Rect& r) { return r.w <= 0 || r.h <= 0; });
    for (bool merged = true; merged;) {
        merged = false;
        for (size_t x = 0; x < damage.size() && !merged; ++x)
            for (size_t y = x + 1; y < damage.size() && !merged; ++y)
                if (SDL_HasIntersection(&damage[x], &damage[y])) {
                    SDL_UnionRect(&damage[x], &damage[y], &damage[x]);
                    damage.erase(damage.begin() + static_cast<long>(y));
                    merged = true;
                }
        if (!merged && damage.size() > kMostRects) {
            size_t bx = 0, by = 1;
            long long best = -1;
            for (size_t x = 0; x < damage.size(); ++x)
                for (size_t y = x + 1; y < damage.size(); ++y) {
                    SDL_Rect u;
                    SDL_UnionRect(&damage[x], &damage[y], &u);
                    long long growth = Area(u) - Area(damage[x]) - Area(damage[y]);
                    if (best < 0 || growth < best) {
                        best = growth;
                        bx = x;
                        by = y;
                    }
                }
            SDL_UnionRect(&damage[bx], &damage[by], &damage[bx]);
            damage.erase(damage.begin() + static_cast<long>(by));
            merged = true;
        }
    }
    long long total = 0;
    for (auto& r : damage) total += Area(r);
    return total <= kMostDamage * Area(view);
}

void Renderer::DrawItems(SDL_Renderer* r, const SDL_Rect* clip, const ViewportLayout& layout) {
    for (const Prepared& p : items) {
        if (clip && !SDL_HasIntersection(&p.bounds, clip)) continue;
        const DrawItem& item = *p.item;
        switch (item.kind) {
            case DrawKind::Fill: Fill(r, item); break;
            case DrawKind::Sprite: {
                if (p.spin.texture) {
                    Modulate(p.spin.texture, false, item.color);
                    SDL_Rect dst = AroundCentre(item.centre, float(p.spin.src.w), float(p.spin.src.h));
                    SDL_RenderCopy(r, p.spin.texture, &p.spin.src, &dst);
                    break;
                }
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
}

void Renderer::Render(const DrawList& list, bool mayStandIn, Log& log) {
    SDL_Renderer* r = window.Sdl();
    ++serial;
    refine = false;
    ViewportLayout layout = window.Layout();
    Prepare(list, mayStandIn, log, placed);

    // The last frame's pixels are still there and lie where they did: redraw what changed only.
    bool whole = fullRedraw || dirty || !window.KeepsContent() || layout != drawnLayout || serial == 1 ||
                 &list != &building || !Damage(list, placed);
    stats = {whole, 0, 0};
    if (!whole) {
        SDL_Rect viewport{layout.x, layout.y, layout.w, layout.h};
        SDL_RenderSetViewport(r, &viewport);
        bool covered = !items.empty() && Covers(items.front(), layout);
        for (const SDL_Rect& clip : damage) {
            SDL_RenderSetClipRect(r, &clip);
            if (!covered) {
                SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
                SDL_SetRenderDrawColor(r, kBackdrop.r, kBackdrop.g, kBackdrop.b, 255);
                SDL_RenderFillRect(r, &clip);
            }
            DrawItems(r, &clip, layout);
            stats.pixels += Area(clip);
        }
        SDL_RenderSetClipRect(r, nullptr);
        stats.rects = static_cast<int>(damage.size());
    } else {
        damage.clear();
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
        DrawItems(r, nullptr, layout);
        stats.pixels = Area(viewport);
        stats.rects = 1;
    }
    // SDL reports fingers relative to the viewport set when they arrive; left on the letterbox,
    // a touch would land off by the bars (Window reads fingers against the whole output).
    SDL_RenderSetViewport(r, nullptr);
    drawnLayout = layout;
    sprites.EndDraw(serial);
    texts.EndDraw(serial);
    spins.EndDraw(serial);
    DrainPixelPool();
}

void Renderer::Present() {
    if (stats.whole) window.Present();
    else window.Present(damage.data(), static_cast<int>(damage.size()), drawnLayout.x, drawnLayout.y);
}

bool Renderer::ReadBack(RgbImage& out) {
    bool notices = std::any_of(last.begin(), last.end(), [](const DrawItem& i) { return !i.captured; });
    if (notices) {
        // The picture without the notices; the next frame puts the screen back as it was.
        DrawList shown;
        std::copy_if(last.begin(), last.end(), std::back_inserter(shown), [](const DrawItem& i) { return i.captured; });
        Render(shown, false, lastLog ? *lastLog : quiet);
        std::swap(lastPlaced, placed);
        dirty = true;
        unread = drawOnRead;
    } else if (!window.KeepsContent() || serial == 0 || unread) {
        // A target that loses its content on present is drawn again from the same list.
        Render(last, false, lastLog ? *lastLog : quiet);
        std::swap(lastPlaced, placed);
        unread = false;
    }
    ViewportLayout v = drawnLayout;
    out.width = v.w;
    out.height = v.h;
    out.pixels.assign(static_cast<size_t>(v.w) * v.h * 3, 0);
    SDL_Rect area{v.x, v.y, v.w, v.h};  // SDL clips this against the viewport, in target pixels
    return SDL_RenderReadPixels(window.Sdl(), &area, SDL_PIXELFORMAT_RGB24, out.pixels.data(), v.w * 3) == 0;
}

}  // namespace qm
