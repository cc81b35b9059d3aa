// Kills runs of the game's save at random moments and checks what each leaves: a reload must
// find the old progress or the new, whole, with no temp file left once the game has started again.
// Then the same for writes into the raster cache: a kept raster is whole (old or new), and the
// next start clears the temp file a killed writer left.
//
//   quillmoor_save_trials FOLDER [TRIALS]
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "services/Settings.h"
#ifdef QM_RASTER_TRIALS  // an engine-only build has no raster cache
#include "platform/sdl/RasterCache.h"
#endif

using namespace qm;
namespace fs = std::filesystem;

namespace {

constexpr int kKeys = 400;  // enough that a write takes a while and can be cut half way

void Fill(Settings& s, int value) {
    for (int k = 0; k < kKeys; ++k) s.SetInt("Key" + std::to_string(k), value + k);
}

// -1 when the keys do not all belong to one save.
int ValueOf(const Settings& s) {
    int value = s.GetInt("Key0", -1);
    for (int k = 1; k < kKeys; ++k)
        if (s.GetInt("Key" + std::to_string(k), -1) != (value == -1 ? -1 : value + k)) return -2;
    return value;
}

// One save of value, in a child the caller may kill; returns its pid.
pid_t SaveInChild(const std::string& path, int value) {
    pid_t pid = ::fork();
    if (pid != 0) return pid;
    Log log;
    log.sink = [](LogLevel, const std::string&) {};
    Settings s(path, log);
    Fill(s, value);
    ::_exit(s.Save() ? 0 : 3);
}

#ifdef QM_RASTER_TRIALS
constexpr int kSide = 1024;  // a 4 MB raster: a write long enough to be cut half way

std::vector<uint8_t> Raster(int value) {
    std::vector<uint8_t> p(static_cast<size_t>(kSide) * kSide * 4);
    for (size_t i = 0; i < p.size(); i += 4) std::memcpy(&p[i], &value, 4);
    return p;
}

pid_t WriteRasterInChild(const std::string& dir, int value) {
    pid_t pid = ::fork();
    if (pid != 0) return pid;
    RasterCache cache(dir);
    auto p = Raster(value);
    cache.Write(1, kSide, kSide, p.data(), kSide * 4, false);
    ::_exit(0);
}

// The raster cache under kills: what a next start reads is whole, and nothing is left over.
int RasterTrials(const fs::path& dir, int trials) {
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::vector<long long> spans;
    for (int i = 0; i < 5; ++i) {
        auto start = std::chrono::steady_clock::now();
        ::waitpid(WriteRasterInChild(dir.string(), 0), nullptr, 0);
        spans.push_back(std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start).count());
    }
    std::nth_element(spans.begin(), spans.begin() + 2, spans.end());
    long long span = spans[2];
    std::mt19937 random(54321);
    int old = 0, keptOld = 0, tookNew = 0, failures = 0;
    std::vector<uint8_t> out(static_cast<size_t>(kSide) * kSide * 4);
    for (int t = 1; t <= trials; ++t) {
        pid_t pid = WriteRasterInChild(dir.string(), t);
        ::usleep(static_cast<useconds_t>(std::uniform_int_distribution<long>(0, span * 6 / 5)(random)));
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        RasterCache next(dir.string());  // as the next start: it tidies once its first frame is out
        next.Tidy();
        bool opaque = false;
        int value = -1;
        if (next.Read(1, kSide, kSide, out.data(), kSide * 4, opaque)) {
            std::memcpy(&value, out.data(), 4);
            if (out != Raster(value)) value = -2;
        }
        bool leftovers = false;
        for (auto& e : fs::directory_iterator(dir)) leftovers = leftovers || e.path().extension() == ".tmp";
        if (value == old) ++keptOld;
        else if (value == t) ++tookNew;
        if ((value != old && value != t) || leftovers) {
            ++failures;
            std::fprintf(stderr, "raster trial %d: found %d (old %d, new %d)%s\n", t, value, old, t,
                         leftovers ? ", a temp file left behind" : "");
            for (auto& e : fs::directory_iterator(dir))
                if (e.path().extension() == ".tmp") fs::remove(e.path());
        }
        if (value >= 0) old = value;
    }
    std::printf("%d kill -9 trials during raster writes (%lld us each): %d kept the old raster, %d the new, %d torn or left over\n",
                trials, static_cast<long long>(span), keptOld, tookNew, failures);
    if (trials >= 50 && (keptOld == 0 || tookNew == 0)) {
        std::fprintf(stderr, "the raster kills never fell on both sides of the rename: the trials tried nothing\n");
        return 1;
    }
    return failures ? 1 : 0;
}
#endif

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s FOLDER [TRIALS]\n", argv[0]);
        return 2;
    }
    fs::path dir = argv[1];
    int trials = argc > 2 ? std::atoi(argv[2]) : 300;
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::string path = (dir / "settings.json").string();

    // How long one whole save takes, so the kills fall across it: the middle of a few, since
    // the first run of anything is slow and one stall would spread the kills past the save.
    std::vector<long long> spans;
    for (int i = 0; i < 7; ++i) {
        auto start = std::chrono::steady_clock::now();
        int status = 0;
        ::waitpid(SaveInChild(path, 0), &status, 0);
        spans.push_back(std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start).count());
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            std::fprintf(stderr, "a save without a kill failed\n");
            return 1;
        }
    }
    std::nth_element(spans.begin(), spans.begin() + 3, spans.end());
    long long span = spans[3];
    int status = 0;

    std::mt19937 random(12345);
    int old = 0, keptOld = 0, tookNew = 0, failures = 0;
    for (int t = 1; t <= trials; ++t) {
        pid_t pid = SaveInChild(path, t * 1000);
        ::usleep(static_cast<useconds_t>(std::uniform_int_distribution<long>(0, span * 6 / 5)(random)));
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);

        Log log;
        log.sink = [](LogLevel, const std::string&) {};
        Settings reloaded(path, log);  // as the next run of the game would
        int value = ValueOf(reloaded);
        bool leftovers = false;
        for (auto& e : fs::directory_iterator(dir)) leftovers = leftovers || e.path().filename() != "settings.json";
        if (value == old) ++keptOld;
        else if (value == t * 1000) ++tookNew;
        if ((value != old && value != t * 1000) || leftovers || !log.Tail().empty()) {
            ++failures;
            std::fprintf(stderr, "trial %d: found %d (old %d, new %d)%s%s\n", t, value, old, t * 1000,
                         leftovers ? ", files left behind" : "", log.Tail().empty() ? "" : (", " + log.Tail().back()).c_str());
            for (auto& e : fs::directory_iterator(dir))
                if (e.path().filename() != "settings.json") fs::remove(e.path());
        }
        if (value >= 0) old = value;
    }
    std::printf("%d kill -9 trials during saves (%lld us each): %d kept the old progress, %d the new, %d lost or torn\n",
                trials, static_cast<long long>(span), keptOld, tookNew, failures);
    // Had every kill come before the save or after it, nothing was tried.
    if (trials >= 50 && (keptOld == 0 || tookNew == 0)) {
        std::fprintf(stderr, "the kills never fell on both sides of the rename: the trials tried nothing\n");
        return 1;
    }
#ifdef QM_RASTER_TRIALS
    if (RasterTrials(dir / "rasters", std::max(trials / 3, 1)) != 0) return 1;
#endif
    return failures ? 1 : 0;
}
