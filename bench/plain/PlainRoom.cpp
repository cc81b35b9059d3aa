// The reference: a plain SDL2 program that opens the game's window and shows one full-screen
// picture, drawn by SDL's software renderer straight onto the window surface (X11 shared
// memory), the best plain-SDL2 setup without a GPU.
//   plain_sdl_room PICTURE.bmp W H [--headless] [--frames N]
// With QUILLMOOR_BENCH_FIRST_FRAME set it prints the monotonic clock once its first frame is
// presented and leaves; with --frames it redraws the whole picture N times and prints the
// mean wall time of a frame.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include <SDL.h>
#include <unistd.h>

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: plain_sdl_room PICTURE.bmp W H [--headless] [--frames N]\n");
        return 2;
    }
    int w = std::atoi(argv[2]), h = std::atoi(argv[3]), frames = 0;
    bool headless = false;
    for (int i = 4; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--headless")) headless = true;
        else if (!std::strcmp(argv[i], "--frames") && i + 1 < argc) frames = std::atoi(argv[++i]);
    }
    if (headless) SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_Window* window = nullptr;
    SDL_Surface* target = nullptr;
    SDL_Renderer* renderer = nullptr;
    if (headless) {
        target = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGB888);
        renderer = SDL_CreateSoftwareRenderer(target);
    } else {
        window = SDL_CreateWindow("Quillmoor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, SDL_WINDOW_RESIZABLE);
        if (window) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!renderer) return 1;
    SDL_Surface* picture = SDL_LoadBMP(argv[1]);
    if (!picture) return 1;
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, picture);
    SDL_FreeSurface(picture);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);

    auto frame = [&] {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
        }
        SDL_RenderCopy(renderer, texture, nullptr, nullptr);
        SDL_RenderPresent(renderer);
    };
    frame();
    if (std::getenv("QUILLMOOR_BENCH_FIRST_FRAME")) {
        timespec t{};
        clock_gettime(CLOCK_MONOTONIC, &t);
        std::printf("first-frame %lld\n", static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec);
        std::fflush(stdout);
        _exit(0);
    }
    if (frames > 0) {
        auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < frames; ++i) frame();
        double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() / frames;
        std::printf("frame-ms %.3f\n", ms);
    }
    SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(renderer);
    if (target) SDL_FreeSurface(target);
    if (window) SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
