#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/Files.h"
#include "engine/Log.h"
#include "platform/sdl/Png.h"
#include "platform/sdl/Sprites.h"
#include "platform/sdl/Window.h"
#include "support/TempFolder.h"

namespace qm {
namespace {

namespace fs = std::filesystem;

// The rasters kept in a cache folder.
int RastersIn(const std::string& cache) {
    int n = 0;
    std::error_code ec;
    for (auto& f : fs::directory_iterator(cache, ec))
        if (f.path().extension() == ".raster") ++n;
    return n;
}

TEST(SpriteCache, RasterisesOnlyWhenTheDrawnSizeChanges) {
    test::TempFolder art;  // the SVGs go straight under its assets/
    art.Write("box.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="50"><rect width="100" height="50" fill="#d9534f"/></svg>)");
    Window window(WindowOptions{true, false, 64, 64, ""});
    SpriteCache cache(window.Sdl(), (art.dir / "assets").string());
    Log log;
    log.echoLevel = LogLevel::Error;
    // Returns whether the texture has exactly the size asked for. When there is no sprite the test
    // fails, but the lambda still returns false instead of reading an empty optional.
    auto get = [&](int w, int h, uint64_t serial, bool mayStandIn = false) {
        auto d = cache.Get("box.svg", w, h, false, serial, mayStandIn, log);
        EXPECT_TRUE(d.has_value());
        return d ? d->exact : false;
    };

    get(40, 20, 1);
    get(40, 20, 2);
    EXPECT_EQ(cache.Rasterisations(), 1);
    get(80, 40, 10);
    get(40, 20, 11);  // both sizes stay cached
    EXPECT_EQ(cache.Rasterisations(), 2);

    // Growing every frame (an animation): the latest texture stands in, drawn scaled...
    EXPECT_TRUE(get(50, 25, 20, true));
    // Standing in was allowed for 50 x 25 too, yet that size was rasterised and took the count
    // from 2 to 3. At the very next serial 52 x 26 gets an inexact texture, and the count stays at
    // 3.
    EXPECT_FALSE(get(52, 26, 21, true));
    EXPECT_EQ(cache.Rasterisations(), 3);
    // ...until the picture holds still and is drawn at its exact size.
    EXPECT_TRUE(get(52, 26, 22, false));
    EXPECT_EQ(cache.Rasterisations(), 4);

    // With the aspect kept, 100 x 50 art in a 100 x 100 box is limited by its width: the scale is
    // 1 and the texture is 100 x 50, not the full box.
    auto fitted = cache.Get("box.svg", 100, 100, true, 30, false, log);
    ASSERT_TRUE(fitted);
    EXPECT_EQ(fitted->w, 100);
    EXPECT_EQ(fitted->h, 50);
    EXPECT_TRUE(log.Tail().empty());
}

TEST(SpriteCache, UnusableSpritesAreLoggedOnceByNameAndNotDrawn) {
    test::TempFolder art;  // the SVGs go straight under its assets/
    art.Write("broken.svg", "<svg this is not");
    // This file exists outside assets/ and is well-formed, so a refusal has to come from its path
    // and not from a failed load.
    art.Write("../secret.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10"/>)");
    // Special files in place of art: each would block or read without end.
    ASSERT_EQ(::mkfifo((art.dir / "assets/pipe.svg").c_str(), 0644), 0);
    fs::create_directory(art.dir / "assets/folder.svg");
    fs::create_symlink("/dev/zero", art.dir / "assets/zero.svg");
    // The padding alone fills the cap, and the tags around it push the file over. The text is
    // otherwise well-formed, so its length is the only ground for refusing it.
    art.Write("huge.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\">" + std::string(FileCap::Sprite, ' ') + "</svg>");
    Window window(WindowOptions{true, false, 64, 64, ""});
    SpriteCache cache(window.Sdl(), (art.dir / "assets").string());
    Log log;
    // The empty sink keeps the expected complaints off the console, while Tail still holds them
    // for the checks below.
    log.sink = [](LogLevel, const std::string&) {};
    struct Case {
        std::string sprite, reason;
    } cases[] = {{"broken.svg", "cannot load"}, {"missing.svg", "cannot load"},
                 {"../secret.svg", "not a file under art/"}, {"/etc/passwd", "not a file under art/"},
                 {"pipe.svg", "a FIFO, not a regular file"}, {"folder.svg", "a folder, not a regular file"},
                 {"zero.svg", "a device, not a regular file"}, {"huge.svg", "more than the 4194304"}};
    for (auto& c : cases) {
        // Asking at three serials stands for three frames: each must come back empty, but only one
        // of them may log.
        for (uint64_t serial : {1, 2, 3}) EXPECT_FALSE(cache.Get(c.sprite, 32, 32, false, serial, false, log)) << c.sprite;
        int lines = 0;
        // A line counts only if it has both the name and the reason, so refusing the right file
        // for the wrong cause does not pass.
        for (auto& l : log.Tail()) lines += l.find(c.sprite) != std::string::npos && l.find(c.reason) != std::string::npos;
        EXPECT_EQ(lines, 1) << c.sprite;
    }
    // Together with the one line found for each case, this total proves that nothing else was
    // logged.
    EXPECT_EQ(log.Tail().size(), std::size(cases));
}

// Rasters made ahead on worker threads are the ones Get alone makes: the same pixels, the same
// opacity, the same sizes drawn exact or stood in for, the same count; what a draw did not
// take up is dropped with it.
TEST(SpriteCache, RastersMadeAheadMatchThoseMadeInTurn) {
    test::TempFolder art;
    art.Write("wall.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="60" height="90"><rect width="60" height="90" fill="#3a6"/><circle cx="30" cy="40" r="20" fill="#fc0"/></svg>)");
    art.Write("glass.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="30" height="30"><circle cx="15" cy="15" r="12" fill="#06c" fill-opacity="0.4"/></svg>)");
    art.Write("dog.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 20 10"><ellipse cx="10" cy="5" rx="9" ry="4" fill="#a52"/></svg>)");
    Window window(WindowOptions{true, false, 64, 64, ""});
    Log log;
    log.echoLevel = LogLevel::Error;
    struct Item {
        const char* sprite;
        int w, h;
        bool fit;
    };
    // A frame per row: a sprite at two sizes at once, one fitted, then one growing (stood in for).
    std::vector<std::vector<Item>> frames = {
        {{"wall.svg", 61, 93, false}, {"glass.svg", 30, 30, false}, {"glass.svg", 45, 45, false}, {"dog.svg", 40, 40, true}},
        {{"wall.svg", 61, 93, false}, {"dog.svg", 44, 22, false}},
        {{"wall.svg", 61, 93, false}, {"dog.svg", 48, 24, false}},
    };
    struct Seen {
        std::vector<uint32_t> pixels;
        int w, h;
        bool exact, opaque;
        bool operator==(const Seen&) const = default;
    };
    auto play = [&](bool ahead, int& rasterised) {
        SpriteCache cache(window.Sdl(), (art.dir / "assets").string());
        std::vector<Seen> seen;
        uint64_t serial = 0;
        for (auto& frame : frames) {
            ++serial;
            if (ahead) {
                for (auto& i : frame) cache.Ahead(i.sprite, i.w, i.h, i.fit, serial, true, log);
                cache.RasteriseAhead();
            }
            for (auto& i : frame) {
                auto d = cache.Get(i.sprite, i.w, i.h, i.fit, serial, true, log);
                EXPECT_TRUE(d) << i.sprite;
                if (!d) continue;
                Seen s{{}, d->w, d->h, d->exact, d->entry->opaque};
                void* px = nullptr;
                int pitch = 0;
                if (SDL_LockTexture(d->entry->texture, nullptr, &px, &pitch) == 0) {
                    for (int y = 0; y < d->entry->h; ++y) {
                        auto* row = reinterpret_cast<const uint32_t*>(static_cast<uint8_t*>(px) + y * pitch);
                        // Without alpha the top byte is not kept: only the colour counts.
                        for (int x = 0; x < d->entry->w; ++x) s.pixels.push_back(d->entry->opaque ? row[x] & 0xFFFFFF : row[x]);
                    }
                    SDL_UnlockTexture(d->entry->texture);
                }
                seen.push_back(std::move(s));
            }
            cache.EndDraw(serial);
        }
        rasterised = cache.Rasterisations();
        return seen;
    };
    int inTurn = 0, madeAhead = 0;
    auto a = play(false, inTurn), b = play(true, madeAhead);
    ASSERT_EQ(a.size(), 8u);
    EXPECT_TRUE(a == b);
    EXPECT_EQ(inTurn, madeAhead);
    EXPECT_TRUE(a[0].opaque);
    EXPECT_FALSE(a[1].opaque);
    EXPECT_FALSE(a[7].exact);  // growing: drawn scaled from the frame before's texture
    EXPECT_TRUE(log.Tail().empty());

    // Made ahead but not asked for: dropped at the end of the draw, never kept.
    SpriteCache cache(window.Sdl(), (art.dir / "assets").string());
    cache.Ahead("wall.svg", 20, 30, false, 1, false, log);
    cache.Ahead("glass.svg", 20, 20, false, 1, false, log);
    cache.RasteriseAhead();
    cache.EndDraw(1);
    EXPECT_EQ(cache.TextureBytes(), 0u);
    ASSERT_TRUE(cache.Get("wall.svg", 20, 30, false, 2, false, log));
    EXPECT_EQ(cache.TextureBytes(), 20u * 30 * 4);
}

// Rasters kept between runs: read back instead of rasterised, and never trusted when the
// art changed or the file was damaged.
TEST(SpriteCache, KeepsRastersOnDiskAndRebuildsStaleOrDamagedOnes) {
    test::TempFolder art;
    const char* red = R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="20"><rect width="40" height="20" fill="#d9534f"/><circle cx="10" cy="10" r="8" fill="#fff" fill-opacity="0.5"/></svg>)";
    art.Write("box.svg", red);
    std::string assets = (art.dir / "assets").string(), cache = (art.dir / "cache").string();
    Window window(WindowOptions{true, false, 64, 64, ""});
    Log log;
    log.echoLevel = LogLevel::Error;
    // One run of the game: the sprite drawn once, its pixels read back.
    auto run = [&](int& rasterised, int& read) {
        SpriteCache sprites(window.Sdl(), assets, cache);
        // 41 wide: rows that are not a whole number of the check's blocks.
        auto d = sprites.Get("box.svg", 41, 20, false, 1, false, log);
        EXPECT_TRUE(d);
        std::vector<uint32_t> pixels(41 * 20);
        if (d) {
            // Every run draws on the window's own target over opaque black, so a difference
            // between two runs' pixels can only come from the texture.
            SDL_SetRenderTarget(window.Sdl(), nullptr);
            SDL_SetRenderDrawColor(window.Sdl(), 0, 0, 0, 255);
            SDL_RenderClear(window.Sdl());
            SDL_Rect dst{0, 0, 41, 20};
            SDL_RenderCopy(window.Sdl(), d->entry->texture, nullptr, &dst);
            // The pitch is 41 pixels of 4 bytes, 164 bytes, which matches the tightly packed rows
            // of the vector.
            SDL_RenderReadPixels(window.Sdl(), &dst, SDL_PIXELFORMAT_ARGB8888, pixels.data(), 41 * 4);
        }
        rasterised = sprites.Rasterisations();
        read = sprites.CacheReads();
        return pixels;
    };
    int rasterised = 0, read = 0;
    auto first = run(rasterised, read);
    EXPECT_EQ(rasterised, 1);
    // Same art, size and folder as before, but a new SpriteCache: the raster has to come from disk
    // and match to the last pixel.
    auto again = run(rasterised, read);
    EXPECT_EQ(rasterised, 0);
    EXPECT_EQ(read, 1);
    EXPECT_EQ(again, first);

    std::vector<fs::path> files;
    for (auto& f : fs::directory_iterator(cache))
        if (f.path().extension() == ".raster") files.push_back(f.path());
    // The damages below are all done to files[0], so exactly one raster must exist.
    ASSERT_EQ(files.size(), 1u);
    struct Damage {
        const char* what;
        std::function<void(const fs::path&)> apply;
    } damages[] = {
        {"a pixel flipped", [](const fs::path& f) { std::fstream s(f, std::ios::in | std::ios::out | std::ios::binary); s.seekp(-7, std::ios::end); s.put('\x5a'); }},
        {"cut short", [](const fs::path& f) { fs::resize_file(f, fs::file_size(f) - 100); }},
        {"emptied", [](const fs::path& f) { fs::resize_file(f, 0); }},
    };
    // The first run after each damage must reject the file and rasterise again, and the second
    // must read the replacement. That also leaves a good file for the next damage. The loop relies
    // on the replacement having the same path, since files is not listed again.
    for (auto& d : damages) {
        d.apply(files[0]);
        EXPECT_EQ(run(rasterised, read), first) << d.what;
        EXPECT_EQ(rasterised, 1) << d.what;
        EXPECT_EQ(run(rasterised, read), first) << d.what << ", written again";
        EXPECT_EQ(rasterised, 0) << d.what;
    }

    // Both colours are seven characters long, so the file keeps its length and its size cannot
    // give the change away.
    art.Write("box.svg", std::string(red).replace(std::string(red).find("#d9534f"), 7, "#3050a0"));  // the art changed
    auto blue = run(rasterised, read);
    EXPECT_EQ(rasterised, 1);
    EXPECT_NE(blue, first);
    EXPECT_TRUE(log.Tail().empty());
}

// A raster is written to the disk cache between frames, not in the frame that made it; what
// is still unwritten when the room goes, the textures are lost or the game ends is not lost,
// or (a texture the renderer lost) is simply made again next run.
TEST(SpriteCache, WritesRastersToDiskBetweenFramesAndLosesNoneAtTheEnd) {
    test::TempFolder art;
    art.Write("a.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="30" height="30"><rect width="30" height="30" fill="#2a6"/><circle cx="15" cy="15" r="9" fill="#fff" fill-opacity="0.4"/></svg>)");
    art.Write("b.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="30" height="30"><rect width="30" height="30" fill="#62a"/></svg>)");
    std::string assets = (art.dir / "assets").string(), cache = (art.dir / "cache").string();
    LoadSvgLibraryAhead(cache);  // an empty cache: the library loads on its own thread meanwhile
    Window window(WindowOptions{true, false, 64, 64, ""});
    Log log;
    log.echoLevel = LogLevel::Error;
    auto rasters = [&] { return RastersIn(cache); };
    auto pixelsOf = [&](SpriteCache& sprites, const char* name) {
        auto d = sprites.Get(name, 30, 30, false, 9, false, log);
        std::vector<uint32_t> out(30 * 30);
        EXPECT_TRUE(d) << name;
        if (!d) return out;
        SDL_SetRenderDrawColor(window.Sdl(), 0, 0, 0, 255);
        SDL_RenderClear(window.Sdl());
        SDL_Rect dst{0, 0, 30, 30};
        SDL_RenderCopy(window.Sdl(), d->entry->texture, nullptr, &dst);
        SDL_RenderReadPixels(window.Sdl(), &dst, SDL_PIXELFORMAT_ARGB8888, out.data(), 30 * 4);
        return out;
    };
    std::vector<uint32_t> fresh;
    {
        SpriteCache sprites(window.Sdl(), assets, cache);
        fresh = pixelsOf(sprites, "a.svg");
        EXPECT_TRUE(sprites.Get("b.svg", 30, 30, false, 1, false, log));
        EXPECT_EQ(rasters(), 0);  // not in the frame that made them
        sprites.WriteKept(1);     // a tiny budget still writes one a frame
        EXPECT_EQ(rasters(), 1);
        sprites.Get("a.svg", 20, 20, false, 2, false, log);
    }  // the rest at the end
    EXPECT_EQ(rasters(), 3);
    {
        SpriteCache sprites(window.Sdl(), assets, cache);
        EXPECT_EQ(pixelsOf(sprites, "a.svg"), fresh);  // read back, the same pixels
        EXPECT_EQ(sprites.Rasterisations(), 0);
        EXPECT_EQ(sprites.CacheReads(), 1);
        // A room left behind: what it made is written before its textures go.
        sprites.Get("a.svg", 25, 25, false, 3, false, log);
        sprites.Release(4, 0);
        EXPECT_EQ(rasters(), 4);
        // Textures lost by the renderer: nothing to write from, nothing written, no crash.
        sprites.Get("b.svg", 12, 12, false, 5, false, log);
        sprites.DropTextures();
        sprites.WriteKept(SIZE_MAX);
    }
    EXPECT_EQ(rasters(), 4);
    EXPECT_TRUE(log.Tail().empty());
}

// Opaque art is kept without alpha (a faded full-screen picture then blends fast), translucent
// art with it; either way, fresh or read back from the cache, it draws the same when faded.
TEST(SpriteCache, OpaqueArtIsKeptWithoutAlphaAndFadesTheSame) {
    test::TempFolder art;
    art.Write("solid.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="20"><rect width="20" height="20" fill="#f0a040"/></svg>)");
    art.Write("glass.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="20"><rect width="20" height="20" fill="#f0a040" fill-opacity="0.5"/></svg>)");
    // Canvas-sized art is made in the opaque format from the start: a translucent one must still
    // end up with its alpha.
    art.Write("backdrop.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="1080" height="1920"><rect width="1080" height="1920" fill="#f0a040"/></svg>)");
    art.Write("veil.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="1080" height="1920"><rect width="1080" height="1920" fill="#f0a040" fill-opacity="0.5"/></svg>)");
    std::string assets = (art.dir / "assets").string(), cache = (art.dir / "cache").string();
    Window window(WindowOptions{true, false, 64, 64, ""});
    Log log;
    log.echoLevel = LogLevel::Error;
    auto draw = [&](const char* sprite, uint32_t& format) {
        SpriteCache sprites(window.Sdl(), assets, cache);
        auto d = sprites.Get(sprite, 20, 20, false, 1, false, log);
        EXPECT_TRUE(d) << sprite;
        if (!d) return uint32_t{0};
        SDL_QueryTexture(d->entry->texture, &format, nullptr, nullptr, nullptr);
        SDL_SetRenderDrawColor(window.Sdl(), 0, 0, 0, 255);
        SDL_RenderClear(window.Sdl());
        SDL_SetTextureBlendMode(d->entry->texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureAlphaMod(d->entry->texture, 128);
        SDL_Rect dst{0, 0, 20, 20}, at{10, 10, 1, 1};
        SDL_RenderCopy(window.Sdl(), d->entry->texture, nullptr, &dst);
        uint32_t pixel = 0;
        SDL_RenderReadPixels(window.Sdl(), &at, SDL_PIXELFORMAT_RGB888, &pixel, 4);
        return pixel & 0xFFFFFFu;
    };
    struct Case {
        const char* sprite;
        bool alpha;
        int red;  // 0xf0 over black at half strength, and half again for the translucent one
    } cases[] = {{"solid.svg", false, 0x78}, {"glass.svg", true, 0x3c}, {"backdrop.svg", false, 0x78}, {"veil.svg", true, 0x3c}};
    for (auto& c : cases)
        for (const char* run : {"rasterised", "read from the cache"}) {
            uint32_t format = 0;
            uint32_t pixel = draw(c.sprite, format);
            EXPECT_EQ(SDL_ISPIXELFORMAT_ALPHA(format), c.alpha) << c.sprite << ", " << run;
            EXPECT_NEAR(int(pixel >> 16), c.red, 2) << c.sprite << ", " << run;
        }
    EXPECT_TRUE(log.Tail().empty());
}

// Textures stay within a budget as they are made: what neither this draw nor the one before
// drew goes first, and a raster not yet on disk is written before it goes.
TEST(SpriteCache, MakingRoomKeepsTheLastTwoDrawsAndWritesWhatItDrops) {
    test::TempFolder art;
    for (const char* name : {"a", "b", "c"})
        art.Write(std::string(name) + ".svg",
                  R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10"><rect width="10" height="10" fill="#3a7"/></svg>)");
    std::string assets = (art.dir / "assets").string(), cache = (art.dir / "cache").string();
    Window window(WindowOptions{true, false, 64, 64, ""});
    Log log;
    log.echoLevel = LogLevel::Error;
    auto rasters = [&] { return RastersIn(cache); };
    constexpr int kBig = 1500;  // 9 MB a texture: two are past the budget
    {
        SpriteCache sprites(window.Sdl(), assets, cache);
        ASSERT_TRUE(sprites.Get("a.svg", kBig, kBig, false, 1, false, log));
        ASSERT_TRUE(sprites.Get("b.svg", kBig, kBig, false, 2, false, log));
        EXPECT_GT(sprites.TextureBytes(), size_t{16} << 20) << "the draw before's texture went";
        EXPECT_EQ(rasters(), 0);
        ASSERT_TRUE(sprites.Get("c.svg", 10, 10, false, 4, false, log));
        EXPECT_LT(sprites.TextureBytes(), size_t{10} << 20);
        EXPECT_EQ(rasters(), 1) << "the texture dropped was not written first";
        ASSERT_TRUE(sprites.Get("b.svg", kBig, kBig, false, 5, false, log));  // the newer one stayed
        EXPECT_EQ(sprites.Rasterisations(), 3);
    }
    SpriteCache sprites(window.Sdl(), assets, cache);
    ASSERT_TRUE(sprites.Get("a.svg", kBig, kBig, false, 1, false, log));
    EXPECT_EQ(sprites.Rasterisations(), 0);
    EXPECT_TRUE(log.Tail().empty());
}

// The canvas keeps 9:16 and the tighter side decides. At 1280 x 1024 the height does: 1024 x 9 /
// 16 = 576 wide, with (1280 - 576) / 2 = 352 on the left. At 1080 x 2400 the width does: 1920
// high, with 240 above. At 1 x 1 the exact width would be 0.56, but the result must not shrink to
// 0.
TEST(Letterbox, FitsThePortraitCanvasCentred) {
    struct Case {
        int w, h;
        ViewportLayout expected;
    } cases[] = {
        {1080, 1920, {0, 0, 1080, 1920}},
        {540, 960, {0, 0, 540, 960}},
        {1280, 1024, {352, 0, 576, 1024}},  // a landscape screen: bars left and right
        {1080, 2400, {0, 240, 1080, 1920}},  // a tall phone: bars above and below
        {1, 1, {0, 0, 1, 1}},
    };
    for (auto& c : cases) EXPECT_EQ(Letterbox(c.w, c.h), c.expected) << c.w << "x" << c.h;
}

// Mouse and touch are one finger; touch must not arrive twice, and positions lose the bars.
TEST(WindowEvents, OnePointerInViewportPixels) {
    Window window(WindowOptions{true, false, 1080, 1080, ""});  // letterboxed: x from 236, 608 wide
    ViewportLayout v = window.Layout();
    ASSERT_EQ(v.x, 236);
    auto push = [](SDL_Event e) { SDL_PushEvent(&e); };
    auto mouse = [&](Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        e.button.which = which;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        if (type == SDL_MOUSEMOTION) {
            e.motion.which = which;
            e.motion.x = x;
            e.motion.y = y;
        }
        push(e);
    };
    auto finger = [&](Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        push(e);
    };
    auto key = [&](SDL_Keycode k) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = k;
        push(e);
    };
    window.PollEvents();  // whatever start-up left behind

    mouse(SDL_MOUSEBUTTONDOWN, 300, 500, SDL_TOUCH_MOUSEID);  // a touch's mouse echo
    mouse(SDL_MOUSEBUTTONDOWN, 300, 500);
    finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f);  // the mouse holds the pointer
    mouse(SDL_MOUSEMOTION, 310, 520);
    mouse(SDL_MOUSEBUTTONUP, 310, 520);
    mouse(SDL_MOUSEMOTION, 400, 400);  // hovering is nothing
    finger(SDL_FINGERDOWN, 8, 0.5f, 0.25f);
    finger(SDL_FINGERDOWN, 9, 0.1f, 0.1f);  // a second finger is ignored
    finger(SDL_FINGERMOTION, 9, 0.2f, 0.2f);
    finger(SDL_FINGERUP, 8, 0.5f, 0.5f);
    key(SDLK_ESCAPE);
    key(SDLK_F12);
    mouse(SDL_MOUSEBUTTONDOWN, 100, 100);  // on the bar, left of the canvas
    SDL_Event blur{};
    blur.type = SDL_WINDOWEVENT;
    blur.window.event = SDL_WINDOWEVENT_FOCUS_LOST;  // the release will go elsewhere
    push(blur);
    mouse(SDL_MOUSEBUTTONUP, 100, 100);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    push(quit);

    using K = WindowEvent::Kind;
    struct Expect {
        K kind;
        float x, y;
    } expected[] = {{K::PointerDown, 64, 500}, {K::PointerMove, 74, 520}, {K::PointerUp, 74, 520},
                    {K::PointerDown, 304, 270}, {K::PointerUp, 304, 540}, {K::Back, 0, 0},
                    {K::Screenshot, 0, 0}, {K::PointerDown, -136, 100}, {K::PointerUp, -136, 100},
                    {K::FocusLost, 0, 0}, {K::Quit, 0, 0}};
    auto events = window.PollEvents();
    ASSERT_EQ(events.size(), std::size(expected));
    for (size_t i = 0; i < events.size(); ++i) {
        EXPECT_EQ(events[i].kind, expected[i].kind) << i;
        EXPECT_FLOAT_EQ(events[i].x, expected[i].x) << i;
        EXPECT_FLOAT_EQ(events[i].y, expected[i].y) << i;
    }
}

TEST(Png, RoundTripsAndRefusesBadInput) {
    RgbImage image{3, 2, {255, 0, 0, 0, 255, 0, 0, 0, 255, 1, 2, 3, 4, 5, 6, 7, 8, 9}};
    std::vector<uint8_t> png;
    std::string error;
    ASSERT_TRUE(EncodePng(image, png, error)) << error;
    RgbImage back;
    ASSERT_TRUE(DecodePng(png, back, error)) << error;
    EXPECT_EQ(back.width, 3);
    EXPECT_EQ(back.height, 2);
    EXPECT_EQ(back.pixels, image.pixels);

    RgbImage wrongSize{3, 2, {1, 2, 3}};
    EXPECT_FALSE(EncodePng(wrongSize, png, error));
    EXPECT_FALSE(DecodePng(std::vector<uint8_t>(png.begin(), png.begin() + png.size() / 2), back, error));
    EXPECT_FALSE(error.empty());

    // With alpha, for the window icon: four bytes a pixel, an opaque file read as opaque.
    RgbImage rgba;
    ASSERT_TRUE(DecodePng(png, rgba, error, true)) << error;
    ASSERT_EQ(rgba.pixels.size(), 3u * 2 * 4);
    EXPECT_EQ((std::vector<uint8_t>(rgba.pixels.begin(), rgba.pixels.begin() + 8)), (std::vector<uint8_t>{255, 0, 0, 255, 0, 255, 0, 255}));
}

// The icon the window shows has see-through corners, as the desktop's own do.
TEST(Png, TheWindowIconKeepsItsTransparency) {
    std::string bytes, error;
    ASSERT_TRUE(ReadFile(QM_SOURCE_DIR "/assets/art/ui/window_icon.png", FileCap::Image, bytes, error)) << error;
    RgbImage icon;
    ASSERT_TRUE(DecodePng(std::vector<uint8_t>(bytes.begin(), bytes.end()), icon, error, true)) << error;
    EXPECT_EQ(icon.width, 64);
    EXPECT_EQ(icon.height, 64);
    EXPECT_EQ(icon.pixels[3], 0);  // the top-left corner
    EXPECT_EQ(icon.pixels[(32 * 64 + 32) * 4 + 3], 255);  // the middle
}

}  // namespace
}  // namespace qm
