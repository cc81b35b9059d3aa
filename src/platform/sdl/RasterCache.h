#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace qm {

// Rasters kept on disk between runs, one file each, keyed by the SVG's content and the drawn
// size, so a room drawn before starts without rasterising. Every file is checked as it is read
// (size, header, a hash of its pixels); a stale or damaged one reads as missing and is written
// again. An empty folder turns the cache off.
class RasterCache {
public:
    explicit RasterCache(std::string folder) : folder(std::move(folder)) {}

    static uint64_t Hash(const void* data, size_t bytes);

    // ARGB8888 rows of w * 4 bytes at the given pitch, and whether every one is opaque.
    bool Read(uint64_t content, int w, int h, uint8_t* pixels, int pitch, bool& opaque) const;
    void Write(uint64_t content, int w, int h, const uint8_t* pixels, int pitch, bool opaque) const;
    // What a kept raster's header says of it, before its pixels are read: false if none is kept.
    bool PeekOpaque(uint64_t content, int w, int h, bool& opaque) const;
    std::string PathOf(uint64_t content, int w, int h) const;
    // An SVG's own size, so a drawing whose rasters are all kept needs no SVG library at all.
    bool ReadSize(uint64_t content, double& w, double& h) const;
    void WriteSize(uint64_t content, double w, double h) const;
    bool Enabled() const { return !folder.empty(); }
    // The most the folder holds: one whole game at the default window size is about 360 MB,
    // and a cap under that would evict on every run what the next one reads.
    static constexpr uint64_t kCapBytes = 1024ull << 20;

    // Once a run is under way (it lists the whole folder, so not before the first frame):
    // marks what this run has read as just used, removes temp files of killed writers, and
    // evicts the least recently used files while the folder holds more than capBytes.
    void Tidy(uint64_t capBytes = kCapBytes) const;
    // Removes the temp files of writers that were killed mid-write: only this cache's own names,
    // only regular files, only where the process that wrote them is gone (runs side by side
    // share one folder).
    void SweepStaleTemps() const;

private:
    void Used(const std::string& path) const;

    std::string folder;
    // When each file was last used is the game's own record, its modification time, set as it is
    // written and as it is read: access times are often not kept. Reads before the first Tidy are
    // noted and marked there, off the first frame's path.
    mutable std::vector<std::string> readEarly;
    mutable bool tidied = false;
};

}  // namespace qm
