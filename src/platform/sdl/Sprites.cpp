#include "Sprites.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>
#ifdef QM_THREADS
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>
#endif

#include <SDL.h>
#ifndef __EMSCRIPTEN__
#include <cairo.h>
#include <librsvg/rsvg.h>
#include <dirent.h>
#endif

#include "AssetFile.h"
#include "LazyLibrary.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/Screen.h"

namespace qm {

namespace {
constexpr size_t kBudget = 16u << 20;
// Larger than any screen; a sprite blown up past it is drawn scaled from this size.
constexpr int kMaxSide = 4096;
#if defined(QM_THREADS) && !defined(__EMSCRIPTEN__)
// Worker threads beside the main one for the rasters a draw makes ahead: a room's full-screen
// pictures, a few more pieces. More would only contend for the machine's cores.
constexpr size_t kAheadHelpers = 3;
#endif
#ifdef __EMSCRIPTEN__
const char* const kArtSuffix = ".png";  // the web data holds each SVG's raster beside its name
#else
const char* const kArtSuffix = "";
#endif

// Into a buffer kept between draws: looking a texture up allocates nothing.
void Key(std::string& out, const std::string& sprite, int w, int h) {
    char size[32];
    int n = std::snprintf(size, sizeof size, "@%dx%d", w, h);
    out.assign(sprite);
    out.append(size, static_cast<size_t>(n));
}

#ifndef __EMSCRIPTEN__
// Cairo keeps colours premultiplied by alpha; SDL blends straight alpha. The same pass says
// whether every pixel is opaque, so the raster is walked once.
bool Unpremultiply(uint8_t* pixels, int pitch, int w, int h) {
    uint32_t all = 0xFF000000u;
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(pixels + static_cast<size_t>(y) * pitch);
        for (int x = 0; x < w; ++x) {
            uint32_t p = row[x];
            uint32_t a = p >> 24;
            all &= p;
            if (a == 255 || a == 0) {
                row[x] = a ? p : 0;
                continue;
            }
            uint32_t r = ((p >> 16) & 255) * 255 / a, g = ((p >> 8) & 255) * 255 / a, b = (p & 255) * 255 / a;
            row[x] = (a << 24) | (std::min(r, 255u) << 16) | (std::min(g, 255u) << 8) | std::min(b, 255u);
        }
    }
    return (all >> 24) == 255;
}
// librsvg and cairo, looked up the first time a sprite must be rasterised: loading them (and
// the fifty libraries behind them) costs more at start than drawing the first frame from rasters
// kept in the cache. Each call has the type its header gives it.
struct SvgLibrary {
#define QM_SVG_CALLS(X)                                                                                   \
    X(rsvg_handle_new_from_data) X(rsvg_handle_get_intrinsic_size_in_pixels) X(rsvg_handle_get_intrinsic_dimensions) \
    X(rsvg_handle_render_document) X(g_object_unref) X(g_error_free) X(cairo_image_surface_create_for_data)   \
    X(cairo_surface_status) X(cairo_create) X(cairo_scale) X(cairo_destroy) X(cairo_surface_flush)           \
    X(cairo_surface_destroy) X(cairo_format_stride_for_width)
#define QM_SVG_MEMBER(name) decltype(&::name) name = nullptr;
    QM_SVG_CALLS(QM_SVG_MEMBER)
#undef QM_SVG_MEMBER

    // Null, with the reason, when the library or one of its calls is missing.
    static LazyLibrary& Loader() {
        static LazyLibrary so("librsvg-2.so.2", "librsvg");
        return so;
    }
    static const SvgLibrary* Get(std::string& error) {
        static SvgLibrary lib;
        LazyLibrary& so = Loader();
        static bool bound = false;
        if (!bound && so.Open()) {
            bound = true;
#define QM_SVG_BIND(name) so.Bind(lib.name, #name);
            QM_SVG_CALLS(QM_SVG_BIND)
#undef QM_SVG_BIND
        }
        error = so.Error();
        return error.empty() ? &lib : nullptr;
    }
};

const SvgLibrary* Svg() {
    std::string ignored;
    return SvgLibrary::Get(ignored);
}

// The pixel work of a raster, and nothing else: safe on a worker thread as long as no other
// thread draws the same handle. error is set if it fails; opaque is 1 if every pixel is.
bool Paint(const SvgLibrary* svg, RsvgHandle* handle, double docW, double docH, int w, int h, uint8_t* pixels, int pitch,
           std::string& error, int& opaque) {
    // Cairo draws straight into the texture's pixels (ARGB32 is ARGB8888 in native order).
    if (pitch < svg->cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, w)) return false;
    for (int y = 0; y < h; ++y) std::memset(pixels + static_cast<size_t>(y) * pitch, 0, static_cast<size_t>(w) * 4);
    cairo_surface_t* canvas = svg->cairo_image_surface_create_for_data(pixels, CAIRO_FORMAT_ARGB32, w, h, pitch);
    if (svg->cairo_surface_status(canvas) != CAIRO_STATUS_SUCCESS) {
        svg->cairo_surface_destroy(canvas);
        return false;
    }
    cairo_t* cr = svg->cairo_create(canvas);
    svg->cairo_scale(cr, w / docW, h / docH);
    RsvgRectangle viewport{0, 0, docW, docH};
    GError* e = nullptr;
    bool ok = svg->rsvg_handle_render_document(handle, cr, &viewport, &e);
    svg->cairo_destroy(cr);
    svg->cairo_surface_flush(canvas);
    svg->cairo_surface_destroy(canvas);
    if (!ok) {
        error = e ? e->message : "unknown error";
        if (e) svg->g_error_free(e);
        return false;
    }
    opaque = Unpremultiply(pixels, pitch, w, h) ? 1 : 0;
    return true;
}
#endif
}  // namespace

void LoadSvgLibraryAhead(const std::string& rasterDir) {
#ifndef __EMSCRIPTEN__
    // Rasters kept from an earlier run: the library is likely not needed at all, and loading
    // it would only add its 12 MB.
    if (DIR* d = rasterDir.empty() ? nullptr : ::opendir(rasterDir.c_str())) {
        bool kept = false;
        while (dirent* e = ::readdir(d)) {
            size_t n = std::strlen(e->d_name);
            if (n > 7 && std::strcmp(e->d_name + n - 7, ".raster") == 0) {
                kept = true;
                break;
            }
        }
        ::closedir(d);
        if (kept) return;
    }
    SvgLibrary::Loader().OpenAhead();
#else
    (void)rasterDir;
#endif
}

SpriteCache::SpriteCache(SDL_Renderer* renderer, std::string dir, std::string cacheDir)
#ifdef __EMSCRIPTEN__
    // The browser's data already holds every raster: a kept copy would only fill its memory.
    : artDir(std::move(dir)), store(renderer, kBudget), disk(((void)cacheDir, std::string())) {
#else
    : artDir(std::move(dir)), store(renderer, kBudget), disk(std::move(cacheDir)) {
#endif
    // A raster made a few frames ago and not drawn since may go before its turn to be written.
    store.OnDrop([this](const std::string& key, TextureStore::Entry& e) {
        auto u = std::find_if(unwritten.begin(), unwritten.end(), [&](const Unwritten& w) { return w.key == key; });
        if (u == unwritten.end()) return;
        void* pixels = nullptr;
        int pitch = 0;
        if (SDL_LockTexture(e.texture, nullptr, &pixels, &pitch) == 0) {
            disk.Write(u->content, u->w, u->h, static_cast<const uint8_t*>(pixels), pitch, u->opaque);
            SDL_UnlockTexture(e.texture);
        }
        unwritten.erase(u);
    });
}

SpriteCache::~SpriteCache() {
    DropAhead();
    WriteKept(SIZE_MAX);
    store.Clear();
#ifndef __EMSCRIPTEN__
    for (auto& [path, doc] : documents)
        if (doc.handle) Svg()->g_object_unref(doc.handle);
#endif
}

void SpriteCache::Release(uint64_t drawSerial, size_t keepBytes) {
    WriteKept(SIZE_MAX);
    store.Trim(drawSerial, keepBytes);
#ifndef __EMSCRIPTEN__
    for (auto& [path, doc] : documents)
        if (doc.handle) {
            Svg()->g_object_unref(doc.handle);
            doc.handle = nullptr;
        }
#endif
}

void SpriteCache::WriteKept(size_t budgetBytes) {
    for (const SizeOf& s : unwrittenSizes) disk.WriteSize(s.content, s.w, s.h);
    unwrittenSizes.clear();
    size_t written = 0, done = 0;
    for (; done < unwritten.size() && (done == 0 || written < budgetBytes); ++done) {
        const Unwritten& u = unwritten[done];
        // Gone already (evicted, or the renderer lost it): made again next run.
        TextureStore::Entry* e = store.Peek(u.key);
        if (!e) continue;
        void* pixels = nullptr;
        int pitch = 0;
        if (SDL_LockTexture(e->texture, nullptr, &pixels, &pitch) != 0) continue;
        disk.Write(u.content, u.w, u.h, static_cast<const uint8_t*>(pixels), pitch, u.opaque);
        SDL_UnlockTexture(e->texture);
        written += static_cast<size_t>(u.w) * u.h * 4;
    }
    unwritten.erase(unwritten.begin(), unwritten.begin() + static_cast<std::ptrdiff_t>(done));
}

void SpriteCache::DropTextures() {
    unwritten.clear();
    store.Clear();
    latest.clear();
}

SpriteCache::Document& SpriteCache::Load(const std::string& sprite, Log& log) {
    auto it = documents.find(sprite);
    if (it != documents.end()) return it->second;
    Document& doc = documents[sprite];
    if (!IsSafeAssetName(sprite)) {
        log.Error("sprite '" + sprite + "': not a file under art/, not drawn");
        return doc;
    }
    std::string file = artDir + "/" + sprite + kArtSuffix, bytes, problem;
    if (!ReadFile(file, FileCap::Sprite, bytes, problem)) {
        log.Error(file + ": cannot load the sprite (" + problem + "), not drawn");
        return doc;
    }
    doc.content = RasterCache::Hash(bytes.data(), bytes.size());
    // Its size known from an earlier run: it is parsed only if a raster is missing.
    if (disk.ReadSize(doc.content, doc.w, doc.h)) {
        doc.usable = true;
        return doc;
    }
    // Written with the rasters, after the frame: a new cache folder costs a frame otherwise.
    if (Parse(sprite, doc, log)) unwrittenSizes.push_back({doc.content, doc.w, doc.h});
    return doc;
}

// In a browser the art comes as PNG rasters made at build time: Parse and Rasterise are in
// WebArt.cpp.
#ifndef __EMSCRIPTEN__
bool SpriteCache::Parse(const std::string& sprite, Document& doc, Log& log) {
    std::string file = artDir + "/" + sprite, why;
    const SvgLibrary* svg = SvgLibrary::Get(why);
    if (!svg) {
        // Without the library no sprite can be drawn: said once, for the whole art.
        doc.usable = false;
        if (libraryMissing.empty())
            libraryMissing = "the art needs librsvg and cairo (Debian packages librsvg2-2 and libcairo2), and " + why;
        return false;
    }
    std::string bytes, problem;
    if (!ReadFile(file, FileCap::Sprite, bytes, problem)) {
        doc.usable = false;
        log.Error(file + ": cannot load the sprite (" + problem + "), not drawn");
        return false;
    }
    GError* error = nullptr;
    RsvgHandle* handle = svg->rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(bytes.data()), bytes.size(), &error);
    if (!handle) {
        doc.usable = false;
        log.Error(file + ": cannot load the sprite (" + (error ? error->message : "unknown error") + "), not drawn");
        if (error) svg->g_error_free(error);
        return false;
    }
    double w = 0, h = 0;
    if (!svg->rsvg_handle_get_intrinsic_size_in_pixels(handle, &w, &h)) {
        gboolean hasViewBox = FALSE;
        RsvgRectangle viewBox{};
        svg->rsvg_handle_get_intrinsic_dimensions(handle, nullptr, nullptr, nullptr, nullptr, &hasViewBox, &viewBox);
        if (hasViewBox) {
            w = viewBox.width;
            h = viewBox.height;
        }
    }
    if (!(w > 0 && h > 0)) {
        doc.usable = false;
        log.Error(file + ": the sprite has no size (width, height or viewBox), not drawn");
        svg->g_object_unref(handle);
        return false;
    }
    doc.handle = handle;
    doc.w = w;
    doc.h = h;
    doc.usable = true;
    return true;
}

bool SpriteCache::Rasterise(const std::string& sprite, Document& doc, int w, int h, uint8_t* pixels, int pitch, Log& log) {
    if (!doc.handle && !Parse(sprite, doc, log)) return false;
    std::string error;
    int opaque = -1;
    bool ok = Paint(Svg(), doc.handle, doc.w, doc.h, w, h, pixels, pitch, error, opaque);
    if (!ok && error.empty()) return false;  // no canvas over these pixels: nothing was drawn
    if (!Rasterised(sprite, doc, ok, error, log)) return false;
    rasterOpaque = opaque;
    return true;
}

bool SpriteCache::Rasterised(const std::string& sprite, Document& doc, bool ok, const std::string& error, Log& log) {
    ++rasterisations;
    if (ok) return true;
    // Logged once: a sprite that cannot be drawn is not tried again.
    log.Error(artDir + "/" + sprite + ": cannot draw the sprite (" + error + "), not drawn");
    Svg()->g_object_unref(doc.handle);
    doc.handle = nullptr;
    doc.usable = false;
    return false;
}

bool SpriteCache::RasteriseAtScale(const std::string& dir, const std::string& sprite, double scale, RgbImage& out, Log& log) {
    SpriteCache sprites(nullptr, dir);
    Document& doc = sprites.Load(sprite, log);
    if (!doc.usable) {
        if (!sprites.libraryMissing.empty()) log.Error(sprites.libraryMissing);
        return false;
    }
    if (!(scale > 0 && std::max(doc.w, doc.h) * scale < kMaxSide)) {
        log.Error(dir + "/" + sprite + ": " + std::to_string(scale) + " times its size is no size to rasterise at");
        return false;
    }
    int w = std::max(1, static_cast<int>(std::lround(doc.w * scale)));
    int h = std::max(1, static_cast<int>(std::lround(doc.h * scale)));
    std::vector<uint32_t> argb(static_cast<size_t>(w) * h);
    if (!sprites.Rasterise(sprite, doc, w, h, reinterpret_cast<uint8_t*>(argb.data()), w * 4, log)) return false;
    out.width = w;
    out.height = h;
    out.pixels.resize(argb.size() * 4);
    uint8_t* o = out.pixels.data();
    for (uint32_t p : argb) {
        *o++ = static_cast<uint8_t>(p >> 16);
        *o++ = static_cast<uint8_t>(p >> 8);
        *o++ = static_cast<uint8_t>(p);
        *o++ = static_cast<uint8_t>(p >> 24);
    }
    return true;
}

#endif

#if defined(QM_THREADS) && !defined(__EMSCRIPTEN__)
void SpriteCache::Ahead(const std::string& sprite, int w, int h, bool preserveAspect, uint64_t drawSerial, bool mayStandIn,
                        Log& log) {
    if (!store.KeepsPixels()) return;
    Document& doc = Load(sprite, log);
    int tw = 0, th = 0;
    if (!Fit(doc, w, h, preserveAspect, tw, th)) return;
    std::string& key = keyBuffer;
    Key(key, sprite, tw, th);
    if (store.Peek(key)) return;
    // Get's own choice, without marking anything: a sprite it would draw scaled from its last
    // texture is not made.
    auto l = latest.find(sprite);
    if (l != latest.end()) {
        uint64_t before = l->second.drawn != drawSerial ? l->second.drawn : l->second.drawnBefore;
        if (mayStandIn && before != 0 && before + 1 == drawSerial && store.Peek(l->second.key)) return;
    }
    bool keptOpaque = false;
    if (disk.PeekOpaque(doc.content, tw, th, keptOpaque)) {  // read, not made
        keptAhead.emplace_back(key, keptOpaque);
        return;
    }
    // One handle is never drawn on two threads at once: a second size of it is made by Get.
    for (const Pending& p : ahead)
        if (p.doc == &doc) return;
    if (!doc.handle && !Parse(sprite, doc, log)) return;
    Pending p{key, sprite, &doc, tw, th, {}, false, -1, {}};
    if (!store.Begin(tw, th, LikelyOpaque(doc), drawSerial, p.open)) return;
    HandOut(std::move(p));
}

// Helpers paint the rasters Ahead hands them as they come, so the first is drawn while the
// main thread parses and makes textures for the rest; the main thread takes its share once
// the draw's list is through.
struct SpriteCache::Painters {
    const SvgLibrary* svg = nullptr;
    std::mutex guard;
    std::condition_variable more;
    size_t handedOut = 0;
    bool closed = false;
    std::vector<std::thread> threads;

    // The next raster to paint, or null once all are taken and no more will come.
    Pending* Next(std::deque<Pending>& jobs, bool wait) {
        std::unique_lock<std::mutex> hold(guard);
        if (wait) more.wait(hold, [&] { return handedOut < jobs.size() || closed; });
        return handedOut < jobs.size() ? &jobs[handedOut++] : nullptr;
    }
    static void Paint(const SvgLibrary* svg, Pending& p) {
        p.ok = qm::Paint(svg, p.doc->handle, p.doc->w, p.doc->h, p.w, p.h, p.open.pixels, p.open.pitch, p.error, p.opaque);
    }
};

void SpriteCache::HandOut(Pending&& p) {
    if (!painters) {
        painters = std::make_unique<Painters>();
        painters->svg = Svg();  // looked up here: the helpers touch nothing of the loader's
    }
    Painters& w = *painters;
    {
        std::lock_guard<std::mutex> hold(w.guard);
        ahead.push_back(std::move(p));  // a deque: the helpers' jobs stay where they are
    }
    w.more.notify_one();
    if (w.threads.size() >= kAheadHelpers) return;
    try {
        w.threads.emplace_back([&w, this] {
            while (Pending* job = w.Next(ahead, true)) Painters::Paint(w.svg, *job);
        });
    } catch (const std::system_error&) {
        // No thread to be had: the main thread paints it in RasteriseAhead.
    }
}

void SpriteCache::RasteriseAhead() {
    if (!painters) return;
    Painters& w = *painters;
    {
        std::lock_guard<std::mutex> hold(w.guard);
        w.closed = true;
    }
    w.more.notify_all();
    while (Pending* job = w.Next(ahead, false)) Painters::Paint(w.svg, *job);
    for (std::thread& t : w.threads) t.join();  // all done before the draw takes any up
    painters.reset();
}

#else
struct SpriteCache::Painters {};
void SpriteCache::Ahead(const std::string&, int, int, bool, uint64_t, bool, Log&) {}
void SpriteCache::RasteriseAhead() {}
#endif

void SpriteCache::DropAhead() {
    RasteriseAhead();  // never leaves helpers painting into textures about to go
    for (Pending& p : ahead) TextureStore::Abandon(p.open);
    ahead.clear();
    keptAhead.clear();
}

bool SpriteCache::LikelyOpaque(const Document& doc) {
    // A picture the size of the canvas is a room's or a screen's backdrop, and nearly all of
    // them cover it: made in the opaque format from the start, it is not copied into it after.
    return doc.w == kCanvasUnitsWide && doc.h == kCanvasUnitsHigh;
}

bool SpriteCache::Fit(const Document& doc, int& w, int& h, bool preserveAspect, int& tw, int& th) const {
    if (!doc.usable || w <= 0 || h <= 0) return false;
    if (preserveAspect) {
        double fit = std::min(w / doc.w, h / doc.h);
        w = std::max(1, static_cast<int>(std::lround(doc.w * fit)));
        h = std::max(1, static_cast<int>(std::lround(doc.h * fit)));
    }
    tw = w;
    th = h;
    if (std::max(tw, th) > kMaxSide) {
        double shrink = double(kMaxSide) / std::max(tw, th);
        tw = std::max(1, static_cast<int>(tw * shrink));
        th = std::max(1, static_cast<int>(th * shrink));
    }
    return true;
}

std::optional<SpriteCache::Drawn> SpriteCache::Get(const std::string& sprite, int w, int h, bool preserveAspect,
                                                   uint64_t drawSerial, bool mayStandIn, Log& log) {
    Document& doc = Load(sprite, log);
    int tw = 0, th = 0;
    if (!Fit(doc, w, h, preserveAspect, tw, th)) return std::nullopt;
    std::string& key = keyBuffer;
    Key(key, sprite, tw, th);
    Latest& l = latest[sprite];
    if (l.drawn != drawSerial) {
        l.drawnBefore = l.drawn;
        l.drawn = drawSerial;
    }
    if (auto* e = store.Find(key, drawSerial)) return Drawn{e, w, h, true};

    // Drawn in the draw before at another size (a copy of it, or it while it grows): an
    // animation, or a jump that then holds and is drawn exact a frame later, and no passing
    // size is worth a raster of its own. A sprite that shows at two sizes at once, or at a new
    // one after an absence, is drawn exact.
    bool animating = l.drawnBefore != 0 && l.drawnBefore + 1 == drawSerial;
    if (mayStandIn && animating)
        if (auto* e = store.Find(l.key, drawSerial)) return Drawn{e, w, h, false};

#ifndef __EMSCRIPTEN__
    // Made ahead on a worker: taken up as Make would have made it.
    for (Pending& p : ahead)
        if (p.key == key) {
            bool ok = p.ok;
            if (p.ok || !p.error.empty()) ok = Rasterised(sprite, doc, p.ok, p.error, log);
            if (ok && store.KeepsPixels()) unwritten.push_back({key, doc.content, tw, th, p.opaque == 1});
            auto* made = store.Finish(key, p.open, drawSerial, ok, p.opaque);
            p.key.clear();
            if (!made) return std::nullopt;
            l.key = key;
            return Drawn{made, w, h, true};
        }
#endif
    bool keptOpaque = false, kept = false, peeked = false;
    for (auto& [k, opaque] : keptAhead)
        if (k == key) {
            kept = peeked = true;
            keptOpaque = opaque;
            break;
        }
    if (!peeked) kept = disk.PeekOpaque(doc.content, tw, th, keptOpaque);
    auto* e = store.Make(key, tw, th, drawSerial,
                         [&](uint8_t* pixels, int pitch, int& opaque) {
                             bool all = false;
                             if (disk.Read(doc.content, tw, th, pixels, pitch, all)) {
                                 ++cacheReads;
                                 opaque = all;
                                 return true;
                             }
                             rasterOpaque = -1;
                             if (!Rasterise(sprite, doc, tw, th, pixels, pitch, log)) return false;
                             all = rasterOpaque >= 0 ? rasterOpaque == 1 : AllOpaque(pixels, pitch, tw, th);
                             opaque = all;
                             // Kept in the texture's own pixels, it is written once the frame
                             // is out; through a surface the pixels go with this call.
                             if (store.KeepsPixels()) unwritten.push_back({key, doc.content, tw, th, all});
                             else disk.Write(doc.content, tw, th, pixels, pitch, all);
                             return true;
                         },
                         kept ? keptOpaque : LikelyOpaque(doc));
    if (!e) return std::nullopt;
    l.key = key;
    return Drawn{e, w, h, true};
}

}  // namespace qm
