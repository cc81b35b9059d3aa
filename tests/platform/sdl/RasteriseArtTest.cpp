// The web data's rasters, made by quillmoor_rasterise_art, must be the pixels the desktop game
// draws for the same SVG at the same size: exactly, before the web data's palette step.
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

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

// Edges, a gradient and translucent layers: every way premultiplied and straight alpha differ.
const char* kFixture = R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="37" height="23" viewBox="0 0 37 23">
  <defs><linearGradient id="g" x1="0" x2="1"><stop offset="0" stop-color="#3050a0"/><stop offset="1" stop-color="#f0a040" stop-opacity="0.2"/></linearGradient></defs>
  <rect x="1.5" y="2.25" width="33" height="18" rx="6" fill="url(#g)"/>
  <circle cx="12.3" cy="11.7" r="7.4" fill="#d9534f" fill-opacity="0.55" stroke="#fff" stroke-opacity="0.7" stroke-width="1.3"/>
</svg>)svg";

// Holds the outcome of one run of the tool; status stays at -1 unless the process exited by
// itself, so a crash can't match any exit code the tests expect.
struct ToolRun {
    int status = -1;
    std::string err;
};

// Runs the tool through the shell with its error output sent to errFile, then reads that file
// back. args is pasted in as it stands, so callers put their own quotes round paths; errFile is
// overwritten on each run.
ToolRun Tool(const std::string& args, const fs::path& errFile) {
    std::string command = std::string("'") + QM_RASTERISE_ART + "' " + args + " 2>'" + errFile.string() + "'";
    ToolRun r;
    int raw = std::system(command.c_str());
    // std::system gives a wait status, not the exit code, so the code has to be unpacked from it.
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    std::string problem;
    ReadFile(errFile.string(), 1 << 16, r.err, problem);
    return r;
}

// The texture the game makes for the sprite at w x h, as straight-alpha RGBA bytes.
std::vector<uint8_t> DesktopPixels(const std::string& assets, const std::string& sprite, int w, int h) {
    WindowOptions options;
    options.headless = true;
    options.width = options.height = 64;
    Window window(options);
    SpriteCache sprites(window.Sdl(), assets);
    Log log;
    log.echoLevel = LogLevel::Error;
    auto d = sprites.Get(sprite, w, h, true, 1, false, log);
    // EXPECT and an early return, because ASSERT can't be used in a function that returns a value.
    EXPECT_TRUE(d);
    if (!d) return {};
    EXPECT_EQ(d->w, w);
    EXPECT_EQ(d->h, h);
    SDL_Renderer* r = window.Sdl();
    // Drawing goes to a texture of exactly w by h with its own alpha channel, so the 64 by 64
    // window has no part in the result.
    SDL_Texture* target = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    EXPECT_TRUE(target) << SDL_GetError();
    SDL_SetRenderTarget(r, target);
    SDL_SetRenderDrawColor(r, 0, 0, 0, 0);
    SDL_RenderClear(r);
    SDL_SetTextureBlendMode(d->entry->texture, SDL_BLENDMODE_NONE);  // the pixels as they are, alpha too
    SDL_RenderCopy(r, d->entry->texture, nullptr, nullptr);
    std::vector<uint32_t> argb(static_cast<size_t>(w) * h);
    SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_ARGB8888, argb.data(), w * 4);
    // The renderer is pointed back at the window before the target it was drawing to is destroyed.
    SDL_SetRenderTarget(r, nullptr);
    SDL_DestroyTexture(target);
    std::vector<uint8_t> rgba;
    // Each value is unpacked by shifts, so byte order in memory doesn't matter: 0x80112233 becomes
    // 11 22 33 80.
    for (uint32_t p : argb)
        rgba.insert(rgba.end(), {uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p), uint8_t(p >> 24)});
    return rgba;
}

TEST(RasteriseArt, WritesThePixelsTheDesktopDraws) {
    test::TempFolder art;
    art.Write("art/props/badge.svg", kFixture);
    std::string assets = (art.dir / "assets").string();
    fs::path out = art.dir / "web";
    struct Case {
        const char* scale;
        int w, h;  // rounded as the game rounds a fitted size
    } cases[] = {{"1", 37, 23}, {"1.5", 56, 35}, {"0.5", 19, 12}};
    for (auto& c : cases) {
        // Every scale writes to the same output path, so the size checks below also show that this
        // run replaced the last one's file.
        ToolRun run = Tool("'" + assets + "' '" + out.string() + "' " + c.scale + " art/props/badge.svg", art.dir / "err");
        ASSERT_EQ(run.status, 0) << run.err;
        std::string bytes, problem;
        ASSERT_TRUE(ReadFile((out / "art/props/badge.svg.png").string(), 1 << 20, bytes, problem)) << problem;
        RgbImage image;
        ASSERT_TRUE(DecodePng(std::vector<uint8_t>(bytes.begin(), bytes.end()), image, problem, true)) << problem;
        ASSERT_EQ(image.width, c.w) << c.scale;
        ASSERT_EQ(image.height, c.h) << c.scale;
        std::vector<uint8_t> desktop = DesktopPixels(assets, "art/props/badge.svg", c.w, c.h);
        // The loop below indexes both buffers by the desktop's length, so unequal sizes must stop
        // the test here.
        ASSERT_EQ(desktop.size(), image.pixels.size());
        size_t differing = 0, translucent = 0;
        for (size_t i = 0; i < desktop.size(); i += 4) {
            // Counts whole pixels: one that differs in any of its four bytes adds one.
            differing += !std::equal(desktop.begin() + i, desktop.begin() + i + 4, image.pixels.begin() + i);
            translucent += image.pixels[i + 3] > 0 && image.pixels[i + 3] < 255;
        }
        EXPECT_EQ(differing, 0u) << "scale " << c.scale;
        // Straight and premultiplied colour are equal at full alpha, so without enough partly
        // clear pixels a mix-up of the two could pass unseen.
        EXPECT_GT(translucent, 20u) << "the fixture must test straight alpha";
    }
}

TEST(RasteriseArt, NamesEachFileItCannotMakeAndMakesTheRest) {
    test::TempFolder art;
    art.Write("art/good.svg", kFixture);
    art.Write("art/broken.svg", "<svg this is not");
    std::string assets = (art.dir / "assets").string();
    fs::path out = art.dir / "web";
    // The good file comes last, so its output proves the three failures before it didn't end the
    // run.
    ToolRun run = Tool("'" + assets + "' '" + out.string() + "' 1 art/broken.svg art/missing.svg ../escape.svg art/good.svg", art.dir / "err");
    EXPECT_EQ(run.status, 1);
    for (const char* name : {"art/broken.svg", "art/missing.svg", "../escape.svg"})
        EXPECT_NE(run.err.find(name), std::string::npos) << name << " in: " << run.err;
    EXPECT_TRUE(fs::exists(out / "art/good.svg.png"));
    EXPECT_FALSE(fs::exists(out / "art/broken.svg.png"));
    // Where "../escape.svg" would land if it were simply joined to the output folder: one level
    // above web.
    EXPECT_FALSE(fs::exists(art.dir / "escape.svg.png"));

    // A scale that is not one is refused before anything is made.
    for (const char* scale : {"0", "-1", "x", "1.5x", "nan", "100"})
        EXPECT_EQ(Tool("'" + assets + "' '" + out.string() + "' " + scale + " art/good.svg", art.dir / "err").status, 2) << scale;
}

}  // namespace
}  // namespace qm
