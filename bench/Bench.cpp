// The game's costs on this machine, each beside its reference measured in the same run:
//   build/quillmoor_bench [--headless] [--size WxH] [--runs N]
// Windowed figures need a display (tools/bench.sh starts Xvfb for them). Frame costs are wall
// time per frame, the engine's frame with drawing and presenting. The bench runs with the heap
// settings of the game's main, and counts allocations at malloc itself, for every library.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <SDL.h>
#include <errno.h>
#include <fcntl.h>
#include <link.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/Driver.h"
#include "app/Game.h"
#include "app/Paths.h"
#include "engine/Engine.h"
#include "engine/Screen.h"
#include "engine/Ui.h"
#include "platform/sdl/Memory.h"
#include "platform/sdl/Renderer.h"
#include "platform/sdl/Texts.h"

extern char** environ;

// --- allocations, counted at malloc for the whole process while the bench asks ---
// The bench's own malloc stands in front of glibc's for every library (SDL, libX11, cairo,
// the C++ runtime). What libX11 and the libxcb under it allocate themselves (the replies of
// the X server under SDL's present) is counted apart: the caller's address tells.

extern "C" {
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void* __libc_memalign(size_t, size_t);
}

namespace {
std::atomic<bool> counting{false};
std::atomic<long long> allocations{0}, x11Allocations{0};
struct Range {
    uintptr_t low = 0, high = 0;
};
Range x11Code[2];  // libX11, libxcb

inline void Count(void* caller) {
    if (!counting.load(std::memory_order_relaxed)) return;
    auto at = reinterpret_cast<uintptr_t>(caller);
    for (const Range& r : x11Code)
        if (at >= r.low && at < r.high) {
            x11Allocations.fetch_add(1, std::memory_order_relaxed);
            return;
        }
    allocations.fetch_add(1, std::memory_order_relaxed);
}

// Where the X libraries' code lies, once SDL has loaded them (windowed only).
void FindX11() {
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            if (!info->dlpi_name) return 0;
            int which = std::strstr(info->dlpi_name, "/libX11.so") ? 0 : std::strstr(info->dlpi_name, "/libxcb.so") ? 1 : -1;
            if (which < 0) return 0;
            Range& r = x11Code[which];
            for (int i = 0; i < info->dlpi_phnum; ++i) {
                const auto& ph = info->dlpi_phdr[i];
                if (ph.p_type != PT_LOAD) continue;
                uintptr_t lo = info->dlpi_addr + ph.p_vaddr, hi = lo + ph.p_memsz;
                if (r.low == 0 || lo < r.low) r.low = lo;
                if (hi > r.high) r.high = hi;
            }
            return 0;
        },
        nullptr);
}

struct Allocs {
    long long ours = 0, x11 = 0;
};
Allocs AllocsNow() { return {allocations.load(), x11Allocations.load()}; }
}  // namespace

extern "C" {
void* malloc(size_t n) {
    Count(__builtin_return_address(0));
    return __libc_malloc(n);
}
void* calloc(size_t n, size_t size) {
    Count(__builtin_return_address(0));
    return __libc_calloc(n, size);
}
void* realloc(void* p, size_t n) {
    Count(__builtin_return_address(0));
    return __libc_realloc(p, n);
}
void* memalign(size_t align, size_t n) {
    Count(__builtin_return_address(0));
    return __libc_memalign(align, n);
}
void* aligned_alloc(size_t align, size_t n) {
    Count(__builtin_return_address(0));
    return __libc_memalign(align, n);
}
int posix_memalign(void** out, size_t align, size_t n) {
    Count(__builtin_return_address(0));
    if (align < sizeof(void*) || (align & (align - 1)) != 0) return EINVAL;
    void* p = __libc_memalign(align, n);
    if (!p && n) return ENOMEM;
    *out = p;
    return 0;
}
}

using namespace qm;
namespace fs = std::filesystem;

namespace {

constexpr double kFrame = 1.0 / 60;

struct Setup {
    bool headless = false;
    int w = 1080, h = 1920;
    int runs = 5;
    std::string self, game, plain, assets, work;
};

double Now() { return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count(); }

// CLOCK_MONOTONIC has one zero for all processes of the machine, so a stamp printed by a child can
// be compared with one taken here. The plain program builds its stamp with the same arithmetic.
long long MonotonicNs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

// Takes a copy, so sorting leaves the caller's samples in order. With an even count it is the
// upper of the two middle values: of 10 samples, the sixth smallest.
double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void Row(const char* what, double value, const char* unit, double reference, const char* refUnit, const char* against,
         const char* goal = "") {
    double ratio = reference > 0 ? value / reference : 0;
    std::printf("%-38s %9.3f %-4s %9.3f %-4s %6.2fx  %-22s %s\n", what, value, unit, reference, refUnit, ratio, against, goal);
}

// --- a child process: the game or the plain program ---

struct ChildResult {
    // Stays -1 when no child was started; otherwise the raw wait status, not an exit code.
    int status = -1;
    long maxRssKiB = 0;
    std::string out;
    // Stamped just before posix_spawn, so first-frame times include creating the process and
    // loading the program.
    long long launchedNs = 0;
};

ChildResult Spawn(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv) {
    ChildResult r;
    int pipeFd[2];
    if (pipe(pipeFd) != 0) return r;
    // An extra NAME=VALUE replaces the bench's own NAME: getenv would find the first.
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        std::string entry = *e, name = entry.substr(0, entry.find('=') + 1);
        bool replaced = std::any_of(extraEnv.begin(), extraEnv.end(), [&](const std::string& x) { return x.rfind(name, 0) == 0; });
        if (!replaced) env.push_back(entry);
    }
    for (auto& e : extraEnv) env.push_back(e);
    std::vector<char*> argv, envp;
    for (auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    for (auto& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFd[1], 1);
    posix_spawn_file_actions_addclose(&actions, pipeFd[0]);
    pid_t pid = 0;
    r.launchedNs = MonotonicNs();
    int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFd[1]);
    if (rc != 0) {
        close(pipeFd[0]);
        return r;
    }
    // ru_maxrss would carry the bench's own peak over the exec: the child's high-water mark is
    // read from /proc while it runs instead.
    fcntl(pipeFd[0], F_SETFL, O_NONBLOCK);
    std::string statusFile = "/proc/" + std::to_string(pid) + "/status";
    char buf[4096];
    for (;;) {
        for (ssize_t n; (n = read(pipeFd[0], buf, sizeof buf)) > 0;) r.out.append(buf, static_cast<size_t>(n));
        std::ifstream status(statusFile);
        for (std::string line; std::getline(status, line);)
            if (line.rfind("VmHWM:", 0) == 0) r.maxRssKiB = std::max(r.maxRssKiB, std::atol(line.c_str() + 6));
        if (waitpid(pid, &r.status, WNOHANG) == pid) break;
        usleep(1000);
    }
    for (ssize_t n; (n = read(pipeFd[0], buf, sizeof buf)) > 0;) r.out.append(buf, static_cast<size_t>(n));
    close(pipeFd[0]);
    return r;
}

// Exec to the first frame on screen, from the stamp the child prints.
double FirstFrameMs(const std::vector<std::string>& args) {
    // The variable makes the plain program stop after its first frame, so the wait in Spawn is
    // short. Without a stamp in the output the result is -1, which as a reference makes Row print
    // a ratio of 0.
    ChildResult r = Spawn(args, {"QUILLMOOR_BENCH_FIRST_FRAME=1"});
    auto at = r.out.find("first-frame ");
    if (at == std::string::npos) return -1;
    // Skips the 12 characters of "first-frame " and turns nanoseconds into milliseconds: a launch
    // at 5000000000 and a stamp of 5250000000 give 250.
    return (std::atoll(r.out.c_str() + at + 12) - r.launchedNs) / 1e6;
}

// Size and seed match the in-process game set up in Bench, so both show the same picture size and
// draw on the same random numbers.
std::vector<std::string> GameArgs(const Setup& s, const std::vector<std::string>& more) {
    std::vector<std::string> a = {s.game, "--size", std::to_string(s.w) + "x" + std::to_string(s.h), "--data-dir", s.work + "/data",
                                  "--seed", "7"};
    if (s.headless) a.push_back("--headless");
    a.insert(a.end(), more.begin(), more.end());
    return a;
}

// The picture has to exist already: Bench writes title.bmp before the first call that uses these
// arguments.
std::vector<std::string> PlainArgs(const Setup& s, const std::vector<std::string>& more) {
    std::vector<std::string> a = {s.plain, s.work + "/title.bmp", std::to_string(s.w), std::to_string(s.h)};
    if (s.headless) a.push_back("--headless");
    a.insert(a.end(), more.begin(), more.end());
    return a;
}

// --- in-process scenes ---

struct Scenario {
    const char* name;
    std::string setup;  // a play script, run before timing
    int frames;
    std::function<void(Game&, int)> perFrame;  // input for frame i, if any
    bool fromBoot = false;                      // times the frames right after a fresh start
    std::function<void(Game&)> before;          // after the setup, before the frames warm up
};

struct Timed {
    double ms = 0;
    double allocs = 0, x11Allocs = 0;
    int partial = 0;
};

// A virtual display without a window manager never gives the window the focus, and an
// unfocused game holds still: the bench plays as a player looking at it.
void Attend(Game& game) {
    game.SetFocused(true);
    game.SetMinimised(false);
}

// The temporary stream closes at the end of its statement, so the script is fully on disk before
// RunScript opens it. A failing script is reported with its output, but the measurement goes on
// from wherever the game stopped.
void RunSetup(Game& game, const Setup& s, const std::string& script) {
    if (script.empty()) return;
    std::string file = s.work + "/setup.play";
    std::ofstream(file) << script;
    std::ostringstream out;
    if (RunScript(game, file, out) != 0) std::fprintf(stderr, "bench setup failed:\n%s", out.str().c_str());
}

Timed Measure(Game& game, const Setup& s, const Scenario& sc, bool full) {
    game.GameRenderer().SetFullRedraw(full);
    game.Restart();
    if (!sc.fromBoot) RunSetup(game, s, sc.setup);
    if (sc.before) sc.before(game);
    Attend(game);
    for (int i = 0; i < 4; ++i) game.Step(kFrame);  // rasterised on the first, warm since
    Timed t;
    std::vector<double> each;
    each.reserve(static_cast<size_t>(sc.frames));  // the bench's own allocations stay out of the count
    Allocs before = AllocsNow();
    counting = true;
    for (int i = 0; i < sc.frames; ++i) {
        if (sc.perFrame) sc.perFrame(game, i);
        double start = Now();
        game.Step(kFrame);
        each.push_back(Now() - start);
        if (!game.GameRenderer().LastFrame().whole) ++t.partial;
    }
    counting = false;
    Allocs after = AllocsNow();
    t.allocs = double(after.ours - before.ours) / sc.frames;
    t.x11Allocs = double(after.x11 - before.x11) / sc.frames;
    double sum = 0;
    for (double e : each) sum += e;
    t.ms = sum / sc.frames;
    return t;
}

// The point is in viewport coordinates, ready to hand to Pointer. A missing object gives the top
// left corner rather than an error.
Vec2 Centre(Engine& e, const char* name) {
    GameObject* o = e.Find(name);
    if (!o) return {0, 0};
    Rect r = e.ViewportRect(*o);
    return {r.x + r.w / 2, r.y + r.h / 2};
}

constexpr int kRooms = 20;

// One switch: from the scene load to the new room's first picture presented.
double SwitchTo(Game& game, const std::string& to) {
    Attend(game);
    Engine& e = game.GameEngine();
    double start = Now();
    e.LoadScene(to);
    game.Step(kFrame);  // applied at the frame's end
    for (int guard = 0; !(e.ActiveSceneName() == to && e.SceneStarted()) && guard < 600; ++guard) game.Step(kFrame);
    game.Step(kFrame);  // its first picture
    return Now() - start;
}

// Every room in the order the win panel leads, Level1 .. Level20, each switch timed.
std::vector<double> WalkRooms(Game& game) {
    std::vector<double> each;
    for (int n = 1; n <= kRooms; ++n) each.push_back(SwitchTo(game, "Level" + std::to_string(n)));
    return each;
}

double Worst(const std::vector<double>& v) { return v.empty() ? 0 : *std::max_element(v.begin(), v.end()); }

// The whole game by its own play script, with a screenshot as each room opens so that a
// headless run (which draws only what is read) draws every room too.
std::string WholeGameScript(const Setup& s) {
    std::ifstream in("tests/play/full_game.play");
    if (!in) in.open(s.assets + "/../tests/play/full_game.play");
    std::ostringstream out;
    out << "window focus on\n";  // as a player looking at it; headless it changes nothing
    for (std::string line; std::getline(in, line);) {
        out << line << "\n";
        if (line.rfind("expect scene ", 0) == 0) out << "screenshot " << s.work << "/shot.png\n";
    }
    std::string file = s.work + "/whole-game.play";
    std::ofstream(file) << out.str();
    return file;
}

int Bench(const Setup& s) {
    std::printf("quillmoor bench: %s, %dx%d, SDL video driver %s\n\n", s.headless ? "headless" : "windowed", s.w, s.h,
                s.headless ? "dummy" : (std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "?"));
    GameOptions options;
    options.assetsDir = s.assets;
    options.dataDir = s.work + "/data";
    options.cacheDir = s.work + "/cache";
    options.headless = s.headless;
    options.width = s.w;
    options.height = s.h;
    options.seed = 7;
    options.renderer = "software";
    Game game(options);
    if (!s.headless) FindX11();
    for (int i = 0; i < 3; ++i) game.Step(kFrame);

    // The title as the plain program shows it, one full-screen picture.
    {
        RgbImage title;
        game.GameEngine().Display()->ReadPixels(title);
        SDL_Surface* bmp = SDL_CreateRGBSurfaceWithFormatFrom(title.pixels.data(), title.width, title.height, 24, title.width * 3,
                                                              SDL_PIXELFORMAT_RGB24);
        SDL_SaveBMP(bmp, (s.work + "/title.bmp").c_str());
        SDL_FreeSurface(bmp);
    }

    // The plain program redrawing its one picture every frame: the reference frame.
    double plainFrame = 0;
    {
        ChildResult r = Spawn(PlainArgs(s, {"--frames", "120"}), {});
        auto at = r.out.find("frame-ms ");
        if (at != std::string::npos) plainFrame = std::atof(r.out.c_str() + at + 9);
    }

    std::printf("%-38s %14s %14s %7s  %-22s %s\n", "figure", "value", "reference", "ratio", "reference is", "goal");

    // First frame, alternating the two programs, the median of the runs each: every start of
    // the game on an empty cache folder of its own, then on the filled one.
    {
        std::vector<double> cold, ours, plain;
        for (int i = 0; i < s.runs; ++i) {
            std::string dir = s.work + "/cold-cache-" + std::to_string(i);
            ChildResult first = Spawn(GameArgs(s, {}), {"QUILLMOOR_BENCH_FIRST_FRAME=1", "XDG_CACHE_HOME=" + dir});
            auto at = first.out.find("first-frame ");
            cold.push_back(at == std::string::npos ? -1 : (std::atoll(first.out.c_str() + at + 12) - first.launchedNs) / 1e6);
            plain.push_back(FirstFrameMs(PlainArgs(s, {})));
            std::error_code ec;
            fs::remove_all(dir, ec);
        }
        Row("exec -> first title frame, no cache", Median(cold), "ms", Median(plain), "ms", "plain SDL2 program", "<= 1.20x");
        plain.clear();
        for (int i = 0; i < s.runs; ++i) {
            ours.push_back(FirstFrameMs(GameArgs(s, {})));
            plain.push_back(FirstFrameMs(PlainArgs(s, {})));
        }
        Row("exec -> first title frame, cached", Median(ours), "ms", Median(plain), "ms", "plain SDL2 program", "<= 1.00x");
    }

    // Every room once on an empty raster cache (the bench's own, so far holding the title
    // only), then three times more with it filled: each room's switch the median of those.
    {
        std::vector<double> cold = WalkRooms(game);
        std::vector<std::vector<double>> passes;
        for (int p = 0; p < 3; ++p) passes.push_back(WalkRooms(game));
        std::vector<double> warm;
        int worstRoom = 0;
        for (int n = 0; n < kRooms; ++n) {
            warm.push_back(Median({passes[0][n], passes[1][n], passes[2][n]}));
            if (warm.back() >= warm[worstRoom]) worstRoom = n;
        }
        int worstCold = static_cast<int>(std::max_element(cold.begin(), cold.end()) - cold.begin());
        Row("room switch, warm, median of 20", Median(warm), "ms", plainFrame, "ms", "plain SDL2 full frame", "<= 8 ms");
        std::string label = "room switch, warm, worst (Level" + std::to_string(worstRoom + 1) + ")";
        Row(label.c_str(), Worst(warm), "ms", plainFrame, "ms", "plain SDL2 full frame", "<= 16 ms");
        Row("room switch, cold, median of 20", Median(cold), "ms", plainFrame, "ms", "plain SDL2 full frame");
        label = "room switch, cold, worst (Level" + std::to_string(worstCold + 1) + ")";
        Row(label.c_str(), Worst(cold), "ms", plainFrame, "ms", "plain SDL2 full frame", "<= 33 ms");
    }

    // Frames with something moving, each drawn whole and by damage regions.
    Vec2 drag{};
    Scenario moving[] = {
        {"title fade", "", 50, nullptr, true},
        {"hint spinner over the overlay", "ads latency 600\nscene Level1\ntap bound:Hint.OpenHintMenu\nwait 0.5\n", 60, nullptr},
        // Pressed before the timed frames (a press is a tap's frame, not a drag's), then moved
        // every frame.
        {"item drag", "scene Level2\ntap bound:Level2.MeatOnClick\ntap name:GotAnItem(Clone)\nwait 0.5\n", 60,
         [&](Game& g, int i) {
             // Up and to the right, then back: a finger wandering over the room.
             float step = (i % 40 < 20 ? 1.f : -1.f) * 9;
             drag.x += step;
             drag.y -= step * 1.5f;
             g.GameEngine().Pointer(PointerAction::Move, drag.x, drag.y);
         },
         false,
         [&](Game& g) {
             drag = Centre(g.GameEngine(), "ItemMeat");
             g.GameEngine().Pointer(PointerAction::Down, drag.x, drag.y);
         }},
    };
    Timed dragT{}, spinnerT{};
    for (auto& sc : moving) {
        std::vector<double> full, damage;
        Timed last{};
        for (int r = 0; r < 3; ++r) {
            full.push_back(Measure(game, s, sc, true).ms);
            last = Measure(game, s, sc, false);
            damage.push_back(last.ms);
        }
        std::string label = std::string(sc.name) + " (" + std::to_string(last.partial) + "/" + std::to_string(sc.frames) + " partial)";
        const char* goal = std::string(sc.name) == "item drag" ? "<= 0.30x" : std::string(sc.name).rfind("hint", 0) == 0 ? "<= 0.50x" : "";
        Row(label.c_str(), Median(damage), "ms", Median(full), "ms", "full redraw, same run", goal);
        Row("  full redraw of it", Median(full), "ms", plainFrame, "ms", "plain SDL2 full frame");
        if (std::string(sc.name) == "item drag") dragT = last;
        if (std::string(sc.name).rfind("hint", 0) == 0) spinnerT = last;
    }

    // An idle room: nothing changes, nothing is drawn.
    Scenario idle{"idle", "scene Level1\nwait 1\n", 300, nullptr};
    Timed idleT = Measure(game, s, idle, false);
    Row("idle frame", idleT.ms, "ms", plainFrame, "ms", "plain SDL2 full frame");
    Row("mallocs per idle frame", idleT.allocs, "", 0, "", "", "0");
    Row("mallocs per drag frame", dragT.allocs, "", 0, "", "", "0");
    Row("mallocs per spinner frame", spinnerT.allocs, "", 0, "", "", "0");
    if (!s.headless) {
        Row("  libX11's own, per idle frame", idleT.x11Allocs, "", 0, "", "", "counted apart");
        Row("  libX11's own, per drag frame", dragT.x11Allocs, "", 0, "", "", "counted apart");
        Row("  libX11's own, per spinner frame", spinnerT.x11Allocs, "", 0, "", "", "counted apart");
    }

    // The share tap: the frame the rules capture the screen, write the PNG and open the sheet
    // in, the longest frame from the press to the sheet.
    {
        std::vector<double> stalls;
        for (int i = 0; i < 5; ++i) {
            game.Restart();
            RunSetup(game, s, "scene Level1\ntap bound:Menu.OpenMenu\nwait 0.5\n");
            Engine& e = game.GameEngine();
            Vec2 at = Centre(e, "ButtonShare");
            Attend(game);
            game.Pointer(PointerAction::Down, at.x, at.y);
            game.Step(kFrame);
            game.Pointer(PointerAction::Up, at.x, at.y);
            double worst = 0;
            for (int f = 0; f < 6; ++f) {
                double start = Now();
                game.Step(kFrame);
                worst = std::max(worst, Now() - start);
            }
            stalls.push_back(worst);
        }
        Row("share tap, its longest frame", Median(stalls), "ms", plainFrame, "ms", "plain SDL2 full frame", "<= 30 ms");
    }

    // Laying out labels of growing length: the time should grow in step with them.
    SDL_Surface* scratch = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* software = SDL_CreateSoftwareRenderer(scratch);
    {
        TextCache texts(software);
        Log quiet;
        quiet.echoLevel = LogLevel::Error;
        uint64_t serial = 0;
        double first = 0;
        for (size_t bytes = 250; bytes <= Text::kMaxLength; bytes *= 2) {
            std::string words;
            while (words.size() < bytes) words += "hidden dog ";
            DrawItem item;
            item.kind = DrawKind::Text;
            item.fontPx = 48;
            item.size = {900, 200};
            item.color = {0, 0, 0, 255};
            std::vector<double> each;
            for (int i = 0; i < 10; ++i) {
                item.text = words.substr(0, bytes - 1) + char('a' + serial % 26);  // a new label each time
                double start = Now();
                texts.Get(item, ++serial, quiet);
                each.push_back(Now() - start);
            }
            double ms = Median(each);
            if (first == 0) first = ms;
            std::string label = "label layout, " + std::to_string(bytes) + " bytes";
            Row(label.c_str(), ms, "ms", first * bytes / 250, "ms", "250 bytes, scaled", "about 1x: in step");
        }
    }
    SDL_DestroyRenderer(software);
    SDL_FreeSurface(scratch);

    // Peak memory over the whole game, every room won in turn, in a fresh process each: first
    // on an empty raster cache, then on the one it filled.
    {
        std::string script = WholeGameScript(s);
        std::string cache = "XDG_CACHE_HOME=" + s.work + "/rss-cache";
        auto run = [&](int n) {
            std::string data = s.work + "/rss-data-" + std::to_string(n);
            std::vector<std::string> args = {s.game, "--size", std::to_string(s.w) + "x" + std::to_string(s.h), "--data-dir", data,
                                             "--seed", "7", "--script", script};
            if (s.headless) args.push_back("--headless");
            ChildResult r = Spawn(args, {cache});
            if (r.status != 0) std::fprintf(stderr, "the whole-game script failed:\n%s", r.out.c_str());
            return r.maxRssKiB / 1024.0;
        };
        double cold = run(0), warm = run(1);
        ChildResult plain = Spawn(PlainArgs(s, {"--frames", "30"}), {});
        Row("peak RSS, whole game, cold", cold, "MiB", plain.maxRssKiB / 1024.0, "MiB", "plain SDL2 program", "<= 60 MiB");
        Row("peak RSS, whole game, warm", warm, "MiB", plain.maxRssKiB / 1024.0, "MiB", "plain SDL2 program", "<= 60 MiB");
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Setup s;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--headless") s.headless = true;
        else if (a == "--size" && i + 1 < argc) std::sscanf(argv[++i], "%dx%d", &s.w, &s.h);
        else if (a == "--runs" && i + 1 < argc) s.runs = std::max(1, std::atoi(argv[++i]));
        else {
            std::fprintf(stderr, "usage: quillmoor_bench [--headless] [--size WxH] [--runs N]\n");
            return 2;
        }
    }
    std::string dir = ExecutableDir();
    s.game = dir + "/quillmoor";
    s.plain = dir + "/plain_sdl_room";
    std::vector<std::string> tried;
    s.assets = FindAssets(dir, tried);
    if (s.assets.empty()) {
        std::fprintf(stderr, "quillmoor_bench: no assets beside the binary\n");
        return 1;
    }
    s.work = "/tmp/quillmoor-bench-" + std::to_string(getpid());
    UseGameMemorySettings();
    fs::create_directories(s.work + "/data");
    setenv("XDG_CACHE_HOME", (s.work + "/cache").c_str(), 1);
    int rc = Bench(s);
    std::error_code ec;
    fs::remove_all(s.work, ec);
    return rc;
}
