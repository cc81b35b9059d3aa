// The raster cache is a folder anyone can write to: what it finds there must never hang a start,
// redirect a write, or draw wrongly, and what killed runs left behind goes.

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <vector>

#include <gtest/gtest.h>

#include "platform/sdl/RasterCache.h"
#include "support/TempFolder.h"

namespace qm {
namespace {

namespace fs = std::filesystem;

constexpr uint64_t kContent = 0x1234abcdull;
constexpr int kW = 4, kH = 3;

std::vector<uint8_t> Pixels() {
    std::vector<uint8_t> p(kW * kH * 4);
    for (size_t i = 0; i < p.size(); ++i) p[i] = static_cast<uint8_t>(i * 13 + 1);
    return p;
}

std::string Slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// A process id that is surely gone: a child that has exited and been reaped.
pid_t DeadPid() {
    pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

class RasterCacheTest : public ::testing::Test {
protected:
    test::TempFolder folder;
    fs::path dir = folder.dir / "rasters";
    RasterCache cache{dir.string()};
    void SetUp() override { fs::create_directories(dir); }
    bool ReadBack(bool& opaque) {
        std::vector<uint8_t> out(kW * kH * 4);
        return cache.Read(kContent, kW, kH, out.data(), kW * 4, opaque) && out == Pixels();
    }
};

TEST_F(RasterCacheTest, AFifoInPlaceOfACacheFileReadsAsMissingAtOnce) {
    char sizeName[40];
    std::snprintf(sizeName, sizeof sizeName, "%016llx.size", static_cast<unsigned long long>(kContent));
    std::string raster = cache.PathOf(kContent, kW, kH), size = (dir / sizeName).string();
    ASSERT_EQ(::mkfifo(raster.c_str(), 0644), 0);
    ASSERT_EQ(::mkfifo(size.c_str(), 0644), 0);
    auto reads = std::async(std::launch::async, [&] {
        bool opaque = false;
        double w = 0, h = 0;
        std::vector<uint8_t> out(kW * kH * 4);
        return !cache.Read(kContent, kW, kH, out.data(), kW * 4, opaque) && !cache.PeekOpaque(kContent, kW, kH, opaque) &&
               !cache.ReadSize(kContent, w, h);
    });
    bool done = reads.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
    if (!done) {
        // Let the blocked opens go, so the test ends with its failure instead of hanging.
        for (const std::string& p : {raster, size}) ::close(::open(p.c_str(), O_WRONLY | O_NONBLOCK));
    }
    ASSERT_TRUE(done) << "a read waited on a FIFO";
    EXPECT_TRUE(reads.get());
}

// Links planted at the temp names a write could pick: the file they point at is never written.
TEST_F(RasterCacheTest, ALinkAtATempNameIsNeverWrittenThrough) {
    fs::path outside = folder.dir / "outside.txt";
    std::ofstream(outside) << "the player's file";
    std::string raster = cache.PathOf(kContent, kW, kH);
    std::string pid = std::to_string(::getpid());
    fs::create_symlink(outside, raster + "." + pid + ".tmp");
    for (int n = 0; n < 16; ++n) fs::create_symlink(outside, raster + "." + pid + "." + std::to_string(n) + ".tmp");
    auto p = Pixels();
    cache.Write(kContent, kW, kH, p.data(), kW * 4, false);
    cache.WriteSize(kContent, 100, 50);
    EXPECT_EQ(Slurp(outside), "the player's file");
    bool opaque = true;
    EXPECT_TRUE(ReadBack(opaque));
    EXPECT_FALSE(opaque);
    double w = 0, h = 0;
    EXPECT_TRUE(cache.ReadSize(kContent, w, h));
}

// Every byte that changes what is drawn is checked: a flipped one reads as missing, so the
// raster is made again instead of drawn wrong on every later start.
TEST_F(RasterCacheTest, AnyChangedByteThatMattersReadsAsMissing) {
    auto p = Pixels();
    cache.Write(kContent, kW, kH, p.data(), kW * 4, false);
    std::string path = cache.PathOf(kContent, kW, kH);
    const std::string good = Slurp(path);
    bool opaque = true;
    ASSERT_TRUE(ReadBack(opaque));
    struct Row {
        const char* what;
        size_t offset;
        uint8_t flip;
    } rows[] = {
        {"the opaque flag", 16, 0x01},
        {"the width", 8, 0x01},
        {"the content key", 24, 0x01},
        {"the magic", 0, 0x20},
        {"a pixel", good.size() - 5, 0x10},
    };
    for (auto& r : rows) {
        SCOPED_TRACE(r.what);
        std::string bad = good;
        bad[r.offset] = static_cast<char>(bad[r.offset] ^ r.flip);
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bad;
        EXPECT_FALSE(ReadBack(opaque));
        if (r.offset == 16) {
            EXPECT_FALSE(cache.PeekOpaque(kContent, kW, kH, opaque) && ReadBack(opaque));
        }
    }
}

TEST_F(RasterCacheTest, TheSweepTakesOnlyTheTempsOfWritersThatAreGone) {
    std::string dead = std::to_string(DeadPid()), alive = std::to_string(::getppid());
    std::string raster = fs::path(cache.PathOf(kContent, kW, kH)).filename().string();
    struct Row {
        std::string name;
        enum { File, Link, Folder } kind;
        bool swept;
    } rows[] = {
        {raster + "." + dead + ".tmp", Row::File, true},  // the name older builds used
        {raster + "." + dead + ".7.tmp", Row::File, true},
        {"00000000000000aa.size." + dead + ".0.tmp", Row::File, true},
        {raster + "." + alive + ".3.tmp", Row::File, false},  // its writer may be writing it now
        {raster + "." + dead + ".1.tmp", Row::Link, false},
        {raster + "." + dead + ".2.tmp", Row::Folder, false},
        {"notes." + dead + ".tmp", Row::File, false},  // not one of the cache's names
        {raster, Row::File, false},
        {raster + "." + dead + ".x.tmp", Row::File, false},
    };
    for (auto& r : rows) {
        fs::path p = dir / r.name;
        if (r.kind == Row::File) std::ofstream(p) << "x";
        if (r.kind == Row::Link) fs::create_symlink(folder.dir / "elsewhere", p);
        if (r.kind == Row::Folder) fs::create_directory(p);
    }
    cache.SweepStaleTemps();
    for (auto& r : rows) {
        bool gone = fs::symlink_status(dir / r.name).type() == fs::file_type::not_found;
        EXPECT_EQ(gone, r.swept) << r.name;
    }
}

// Past its cap the folder gives up what was used longest ago, by the game's own record of use
// (a file's modification time, set when it is read), never what this run has used.
TEST_F(RasterCacheTest, PastItsCapTheLeastRecentlyUsedGoFirst) {
    auto p = Pixels();
    const uint64_t one = fs::file_size([&] {
        cache.Write(1, kW, kH, p.data(), kW * 4, false);
        return cache.PathOf(1, kW, kH);
    }());
    for (uint64_t key = 2; key <= 6; ++key) cache.Write(key, kW, kH, p.data(), kW * 4, false);
    // Written long ago, oldest first: 1 .. 6.
    for (uint64_t key = 1; key <= 6; ++key) {
        timespec when[2] = {{static_cast<time_t>(1000 + key), 0}, {static_cast<time_t>(1000 + key), 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, cache.PathOf(key, kW, kH).c_str(), when, 0), 0);
    }
    // This run reads 1 and 2 before the tidy: they are the newest now, whatever they were.
    std::vector<uint8_t> out(p.size());
    bool opaque = false;
    ASSERT_TRUE(cache.Read(1, kW, kH, out.data(), kW * 4, opaque));
    ASSERT_TRUE(cache.Read(2, kW, kH, out.data(), kW * 4, opaque));
    std::ofstream(dir / "notes.txt") << std::string(10 * one, 'x');  // not the cache's: not counted, not touched
    cache.Tidy(4 * one);  // six files over a cap of four: down to three
    std::vector<uint64_t> left;
    for (uint64_t key = 1; key <= 6; ++key)
        if (fs::exists(cache.PathOf(key, kW, kH))) left.push_back(key);
    EXPECT_EQ(left, (std::vector<uint64_t>{1, 2, 6}));
    EXPECT_TRUE(fs::exists(dir / "notes.txt"));
    // Under the cap nothing goes.
    cache.Tidy(4 * one);
    EXPECT_TRUE(fs::exists(cache.PathOf(6, kW, kH)));
}

}  // namespace
}  // namespace qm
