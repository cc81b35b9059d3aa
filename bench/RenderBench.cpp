// Frame costs on this machine, per scene: the first draw (sprites rasterised), a full redraw
// from warm caches, an idle frame (nothing changed, nothing drawn), and a screenshot. Then the
// layout of labels of growing length, which should grow in step with them.
//   build/quillmoor_bench [--size WxH] [SCENE...]
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "app/Paths.h"
#include "app/Registries.h"
#include "platform/Engine.h"
#include "platform/Registry.h"
#include "platform/Ui.h"
#include "platform/sdl/Texts.h"
#include "platform/sdl/Capture.h"
#include "platform/sdl/Renderer.h"
#include "platform/sdl/Window.h"

using namespace qm;

namespace {

// Mean milliseconds of one call. The clock is read only around the whole loop, so with many
// repeats its own cost hardly shows in very short calls.
template <class F>
double Ms(F fn, int repeat = 1) {
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < repeat; ++i) fn();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() / repeat;
}

}  // namespace

int main(int argc, char** argv) {
    int w = 1080, h = 1920;
    std::vector<std::string> scenes;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Every other argument is taken as a scene name, in the order given.
        if (a == "--size" && i + 1 < argc) std::sscanf(argv[++i], "%dx%d", &w, &h);
        else scenes.push_back(a);
    }
    if (scenes.empty()) scenes = {"Title", "Menu", "Level1", "Level2", "Level14"};

    std::vector<std::string> tried;
    std::string assets = FindAssets(ExecutableDir(), tried);
    if (assets.empty()) {
        std::fprintf(stderr, "quillmoor_bench: no assets beside the binary\n");
        return 1;
    }
    Registry registry;
    RegisterAll(registry);
    Window window(WindowOptions{true, false, w, h, "software"});
    // Made once and shared by all scenes, while each scene gets its own engine below.
    Renderer renderer(window, assets);
    FrameCapture capture(renderer);

    std::printf("%-10s %6s %10s %10s %10s %10s %10s\n", "scene", "items", "first ms", "redraw ms", "idle ms", "read ms", "png ms");
    for (const std::string& scene : scenes) {
        EngineConfig config;
        config.assetsDir = assets;
        config.dataDir = "/tmp/quillmoor-bench";
        config.cacheDir = "/tmp/quillmoor-bench/cache";
        config.firstScene = scene;
        Engine engine(config, registry);
        engine.Logger().echoLevel = LogLevel::Error;
        ViewportLayout v = window.Layout();
        engine.SetViewport(v.w, v.h);
        engine.Boot();
        for (int i = 0; i < 3; ++i) engine.Frame(1.0 / 60);  // let the level shell build
        renderer.Invalidate();
        // Timed only once: a second draw would find the sprites already rasterised.
        double first = Ms([&] { renderer.Draw(engine); });
        // The invalidation belongs inside the timed call. Outside it, only the first of the 20
        // draws would be a full one and the other 19 would be idle.
        double redraw = Ms([&] { renderer.Invalidate(); renderer.Draw(engine); }, 20);
        // Relies on the redraw just before having left the picture current, with no engine frame
        // in between. One idle draw is very short, hence 200 of them.
        double idle = Ms([&] { renderer.Draw(engine); }, 200);
        RgbImage image;
        // Leaves its last picture in image, which the encoding below works on, so the two steps
        // are timed apart.
        double read = Ms([&] { capture.ReadPixels(image); }, 5);
        std::vector<uint8_t> png;
        std::string error;
        double encode = Ms([&] { capture.EncodePng(image, png, error); }, 3);
        std::printf("%-10s %6zu %10.2f %10.2f %10.3f %10.2f %10.2f\n", scene.c_str(), renderer.LastDrawn().size(), first, redraw,
                    idle, read, encode);
        // Done while this scene's engine still exists: it goes at the end of the pass, but the
        // renderer carries on into the next scene.
        renderer.Invalidate();
    }

    std::printf("\n%-12s %10s\n", "label bytes", "layout ms");
    TextCache texts(window.Sdl());
    Log quiet;
    quiet.echoLevel = LogLevel::Error;
    // Runs on across all the lengths, so no serial is used twice.
    uint64_t serial = 0;
    for (size_t bytes = 250; bytes <= Text::kMaxLength; bytes *= 2) {
        std::string words;
        while (words.size() < bytes) words += "hidden dog ";
        DrawItem item;
        item.kind = DrawKind::Text;
        item.fontPx = 48;
        item.size = {900, 200};
        item.color = {0, 0, 0, 255};
        // Mean of ten layouts, each of a label exactly bytes long whose last letter differs from
        // the one before. The string is built inside the timed call, so its small cost is part of
        // the figure. Time in step with length shows as a doubling from row to row.
        double ms = Ms([&] {
            item.text = words.substr(0, bytes - 1) + char('a' + serial % 26);  // a new label each time
            texts.Get(item, ++serial, quiet);
        }, 10);
        std::printf("%-12zu %10.2f\n", bytes, ms);
    }
    return 0;
}
