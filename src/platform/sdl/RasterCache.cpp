/*
 * Keeps finished rasters and picture sizes on disk, one file each, named by a hash of the source
 * content and, for rasters, the pixel size. Writers fill a temporary file and rename it into
 * place, and a failed write just leaves a later miss. Readers take a file only if its header,
 * length and checksum all agree. Each successful read goes through Used, which marks the file as
 * recently needed, and Tidy later deletes the files longest unused. Uses before the first Tidy are
 * queued and stamped there.
 */
#include "RasterCache.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qm {

namespace {

// Eight bytes with no terminator, so they are compared with memcmp. A file that starts otherwise
// is a miss, so changing them retires files of an older layout.
constexpr char kMagic[8] = {'Q', 'M', 'R', 'A', 'S', 'T', '0', '3'};

// Written to disk as it lies in memory: 40 bytes with no padding, in the machine's own byte order.
// The field pixels holds the checksum, not a count.
struct Header {
    char magic[8];
    uint32_t w, h;
    uint32_t opaque, unused;
    uint64_t content;
    uint64_t pixels;
};

bool ReadAll(int fd, void* to, size_t bytes) {
    auto* p = static_cast<uint8_t*>(to);
    // A read may return fewer bytes than asked, so it goes on until all have come; reaching the
    // end of the file early is a failure.
    while (bytes > 0) {
        ssize_t n = ::read(fd, p, bytes);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        bytes -= static_cast<size_t>(n);
    }
    return true;
}

bool WriteAll(int fd, const void* from, size_t bytes) {
    auto* p = static_cast<const uint8_t*>(from);
    while (bytes > 0) {
        ssize_t n = ::write(fd, p, bytes);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        bytes -= static_cast<size_t>(n);
    }
    return true;
}

// A cache file is read only if it is a regular file; opened without blocking, so a FIFO planted
// in its place is never waited on, and without following a link.
int OpenRegular(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return -1;
    // The open descriptor is examined, not the path, so the file checked is the file that gets
    // read.
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// A fresh temp name beside path, created exclusively: whatever already has that name, a link
// or a file, is never followed or truncated. NAME.PID.N.tmp, so a sweep knows whose it is.
int CreateTemp(const std::string& path, std::string& tmp) {
    // Counts on across calls and attempts, so a retry after a name clash gets a new name. Process
    // 412 might make x.raster.412.0.tmp, then x.raster.412.1.tmp. Errors other than a clash end
    // the loop at once.
    static unsigned serial = 0;
    for (int attempt = 0; attempt < 64; ++attempt) {
        tmp = path + "." + std::to_string(::getpid()) + "." + std::to_string(serial++) + ".tmp";
        int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

// Four lanes, so the check keeps up with reading the file from memory. The same bytes hash the
// same however they are split between calls (a whole raster or row by row).
struct Hasher {
    // Different starting values make the same word count differently in each lane.
    uint64_t lane[4] = {0x9E3779B97F4A7C15ull, 0xC2B2AE3D27D4EB4Full, 0x165667B19E3779F9ull, 0x27D4EB2F165667C5ull};
    // Bytes that do not yet fill a 32-byte block; between calls held stays below 32.
    uint8_t pending[32];
    size_t held = 0, length = 0;

    static uint64_t Mix(uint64_t h, uint64_t v) {
        h ^= v * 0x9E3779B97F4A7C15ull;
        // A rotation left by 31 bits, as 31 + 33 = 64. It makes the result depend on the order of
        // the values.
        h = (h << 31) | (h >> 33);
        return h * 0xC2B2AE3D27D4EB4Full;
    }
    void Block(const uint8_t* p) {
        uint64_t v[4];
        // Copied out because p need not be aligned for 64-bit access.
        std::memcpy(v, p, 32);
        for (int k = 0; k < 4; ++k) lane[k] = Mix(lane[k], v[k]);
    }
    // Block boundaries follow the whole stream, not the calls. Adding 40 bytes and then 30 hashes
    // one block and holds 8; the second call takes 24 to complete another block and holds the last
    // 6, just as a single call with 70 would.
    void Add(const uint8_t* p, size_t n) {
        length += n;
        if (held) {
            size_t take = std::min(n, sizeof pending - held);
            std::memcpy(pending + held, p, take);
            held += take;
            p += take;
            n -= take;
            if (held < sizeof pending) return;
            Block(pending);
            held = 0;
        }
        for (; n >= 32; p += 32, n -= 32) Block(p);
        std::memcpy(pending, p, n);
        held = n;
    }
    uint64_t Done() const {
        // The total length and the leftover bytes are mixed in here without changing the state.
        uint64_t h = length;
        for (uint64_t l : lane) h = Mix(h, l);
        for (size_t i = 0; i < held; ++i) h = Mix(h, pending[i]);
        return h;
    }
};

}  // namespace

namespace {
constexpr char kSizeMagic[8] = {'Q', 'M', 'S', 'I', 'Z', 'E', '0', '1'};

// Also stored as raw memory, 40 bytes without padding.
struct SizeRecord {
    char magic[8];
    uint64_t content;
    double w, h;
    uint64_t check;
};

// Ties the two sizes to their key, so a change to either the numbers or the content field shows.
uint64_t SizeCheck(const SizeRecord& r) {
    double wh[2] = {r.w, r.h};
    return RasterCache::Hash(wh, sizeof wh) ^ r.content;
}

}  // namespace

bool RasterCache::ReadSize(uint64_t content, double& w, double& h) const {
    if (!Enabled()) return false;
    char name[40];
    std::snprintf(name, sizeof name, "/%016llx.size", static_cast<unsigned long long>(content));
    int fd = OpenRegular(folder + name);
    if (fd < 0) return false;
    SizeRecord r{};
    char extra;
    // The extra read must find the end of the file, so a longer file is refused like a shorter
    // one. A NaN size fails the comparisons with 0, and on a miss w and h are left untouched.
    bool ok = ReadAll(fd, &r, sizeof r) && ::read(fd, &extra, 1) == 0 && std::memcmp(r.magic, kSizeMagic, sizeof kSizeMagic) == 0 &&
              r.content == content && r.check == SizeCheck(r) && r.w > 0 && r.h > 0;
    ::close(fd);
    if (ok) {
        w = r.w;
        h = r.h;
        Used(folder + name);
    }
    return ok;
}

void RasterCache::WriteSize(uint64_t content, double w, double h) const {
    if (!Enabled()) return;
    std::error_code ec;
    // A failure here is ignored because CreateTemp then fails too, and nothing is written.
    std::filesystem::create_directories(folder, ec);
    char name[40];
    std::snprintf(name, sizeof name, "/%016llx.size", static_cast<unsigned long long>(content));
    std::string path = folder + name, tmp;
    SizeRecord r{};
    std::memcpy(r.magic, kSizeMagic, sizeof kSizeMagic);
    r.content = content;
    r.w = w;
    r.h = h;
    r.check = SizeCheck(r);
    int fd = CreateTemp(path, tmp);
    if (fd < 0) return;
    bool ok = WriteAll(fd, &r, sizeof r);
    // close comes first in the expression so that it runs even after a failed write; an error it
    // reports also counts.
    ok = ::close(fd) == 0 && ok;
    // The rename replaces an old file in one step, so a reader finds the old record or the whole
    // new one.
    if (!ok || std::rename(tmp.c_str(), path.c_str()) != 0) std::remove(tmp.c_str());
}

uint64_t RasterCache::Hash(const void* data, size_t bytes) {
    Hasher h;
    h.Add(static_cast<const uint8_t*>(data), bytes);
    return h.Done();
}

std::string RasterCache::PathOf(uint64_t content, int w, int h) const {
    char name[64];
    // Content 0x2a at 640 by 480 gives /000000000000002a-640x480.raster. The longest possible name
    // takes 49 of the 64 bytes, terminator included.
    std::snprintf(name, sizeof name, "/%016llx-%dx%d.raster", static_cast<unsigned long long>(content), w, h);
    return folder + name;
}

namespace {
// The header at the file's start, if it is one of this cache's for that raster.
bool ReadHeader(int fd, uint64_t content, int w, int h, Header& header) {
    // Leaves the file position just after the header when it succeeds.
    return ReadAll(fd, &header, sizeof header) && std::memcmp(header.magic, kMagic, sizeof kMagic) == 0 &&
           header.w == static_cast<uint32_t>(w) && header.h == static_cast<uint32_t>(h) && header.content == content &&
           header.opaque <= 1;
}

// Every header field that changes what is drawn goes into the check with the pixels.
void AddHeader(Hasher& hash, const Header& header) {
    // The other fields are covered elsewhere: magic is compared in ReadHeader, unused is tested in
    // Read, and pixels is the result itself.
    const uint32_t fields[3] = {header.w, header.h, header.opaque};
    hash.Add(reinterpret_cast<const uint8_t*>(fields), sizeof fields);
    hash.Add(reinterpret_cast<const uint8_t*>(&header.content), sizeof header.content);
}
}  // namespace

// Fills the caller's buffer directly, before the checksum is known, so after a false return the
// contents of pixels and opaque must not be used.
bool RasterCache::Read(uint64_t content, int w, int h, uint8_t* pixels, int pitch, bool& opaque) const {
    if (!Enabled()) return false;
    std::string path = PathOf(content, w, h);
    int fd = OpenRegular(path);
    if (fd < 0) return false;
    size_t row = static_cast<size_t>(w) * 4;
    Header header{};
    // The length must be exact: 640 by 480 needs 40 + 2560 * 480 = 1228840 bytes. Measuring it
    // moves the file position, so the second seek goes back to the first pixel.
    bool ok = ReadHeader(fd, content, w, h, header) && ::lseek(fd, 0, SEEK_END) == static_cast<off_t>(sizeof header + row * h) &&
              ::lseek(fd, sizeof header, SEEK_SET) == static_cast<off_t>(sizeof header);
    if (ok) {
        Hasher hash;
        AddHeader(hash, header);
        // With no gap between rows one read does it all; otherwise the padding in memory is
        // stepped over. The hash comes out the same both ways.
        if (static_cast<size_t>(pitch) == row) {
            ok = ReadAll(fd, pixels, row * h);
            if (ok) hash.Add(pixels, row * h);
        } else {
            for (int y = 0; y < h && ok; ++y) {
                ok = ReadAll(fd, pixels + static_cast<size_t>(y) * pitch, row);
                if (ok) hash.Add(pixels + static_cast<size_t>(y) * pitch, row);
            }
        }
        // Nothing is left unchecked: the spare field is always written as 0.
        ok = ok && hash.Done() == header.pixels && header.unused == 0;
        opaque = header.opaque == 1;
    }
    ::close(fd);
    if (ok) Used(path);
    return ok;
}

// Reads the header alone, so neither length nor checksum is verified and a later Read of the same
// raster can still fail. It does not count as a use.
bool RasterCache::PeekOpaque(uint64_t content, int w, int h, bool& opaque) const {
    if (!Enabled()) return false;
    int fd = OpenRegular(PathOf(content, w, h));
    if (fd < 0) return false;
    Header header{};
    bool ok = ReadHeader(fd, content, w, h, header);
    ::close(fd);
    opaque = ok && header.opaque == 1;
    return ok;
}

void RasterCache::Write(uint64_t content, int w, int h, const uint8_t* pixels, int pitch, bool opaque) const {
    if (!Enabled()) return;
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    std::string path = PathOf(content, w, h), tmp;
    int fd = CreateTemp(path, tmp);
    if (fd < 0) return;
    size_t row = static_cast<size_t>(w) * 4;
    Header header{};
    std::memcpy(header.magic, kMagic, sizeof kMagic);
    header.w = static_cast<uint32_t>(w);
    header.h = static_cast<uint32_t>(h);
    header.content = content;
    header.opaque = opaque ? 1 : 0;
    Hasher hash;
    AddHeader(hash, header);
    // The checksum sits in the header, ahead of the pixels, so the rows are hashed in a pass of
    // their own before anything is written.
    for (int y = 0; y < h; ++y) hash.Add(pixels + static_cast<size_t>(y) * pitch, row);
    header.pixels = hash.Done();
    bool ok = WriteAll(fd, &header, sizeof header);
    if (static_cast<size_t>(pitch) == row) ok = ok && WriteAll(fd, pixels, row * h);
    else
        for (int y = 0; y < h && ok; ++y) ok = WriteAll(fd, pixels + static_cast<size_t>(y) * pitch, row);
    ok = ::close(fd) == 0 && ok;
    // A crash halfway leaves only a temporary file: the cache never holds a part-written raster.
    if (!ok || std::rename(tmp.c_str(), path.c_str()) != 0) std::remove(tmp.c_str());
}

namespace {
// The writer of a temp name NAME.raster.PID[.N].tmp or NAME.size.PID[.N].tmp, or 0 if the name
// is not one of this cache's.
pid_t TempWriter(const std::string& name) {
    if (name.size() < 5 || name.compare(name.size() - 4, 4, ".tmp") != 0) return 0;
    std::string stem = name.substr(0, name.size() - 4);
    size_t kind = stem.find(".raster.");
    // The length of ".raster."; the 6 below is that of ".size.". For ab-2x2.raster.412.0.tmp the
    // rest is 412.0, so the writer is 412.
    size_t skip = 8;
    if (kind == std::string::npos) {
        kind = stem.find(".size.");
        skip = 6;
    }
    if (kind == std::string::npos || kind == 0) return 0;
    std::string rest = stem.substr(kind + skip);  // PID or PID.N
    size_t dot = rest.find('.');
    std::string pid = rest.substr(0, dot), serial = dot == std::string::npos ? "0" : rest.substr(dot + 1);
    auto digits = [](const std::string& t) {
        // At most ten digits, so stoll below can neither overflow nor throw.
        return !t.empty() && t.size() <= 10 && std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    if (!digits(pid) || !digits(serial)) return 0;
    long long v = std::stoll(pid);
    // Must be a positive pid_t, because kill treats 0 and negative numbers as process groups.
    return v > 0 && v <= 0x7fffffff ? static_cast<pid_t>(v) : 0;
}
}  // namespace

void RasterCache::SweepStaleTemps() const {
    if (!Enabled()) return;
    DIR* d = ::opendir(folder.c_str());
    if (!d) return;
    while (dirent* e = ::readdir(d)) {
        pid_t writer = TempWriter(e->d_name);
        // This process may still be writing its own temporary files.
        if (writer == 0 || writer == ::getpid()) continue;
        // Still running (or not ours to ask): its file may be half written this moment.
        if (::kill(writer, 0) == 0 || errno != ESRCH) continue;
        std::string full = folder + "/" + e->d_name;
        struct stat st {};
        if (::lstat(full.c_str(), &st) == 0 && S_ISREG(st.st_mode)) ::unlink(full.c_str());
    }
    ::closedir(d);
}

void RasterCache::Used(const std::string& path) const {
    if (!tidied) {
        // The file time is left alone until Tidy has run; a path queued twice is merely stamped
        // twice.
        readEarly.push_back(path);
        return;
    }
    ::utimensat(AT_FDCWD, path.c_str(), nullptr, AT_SYMLINK_NOFOLLOW);
}

void RasterCache::Tidy(uint64_t capBytes) const {
    if (!Enabled()) return;
    tidied = true;
    // The queued uses are stamped before the times are collected below; otherwise files read since
    // the start would look old and could be deleted first.
    for (const std::string& path : readEarly) ::utimensat(AT_FDCWD, path.c_str(), nullptr, AT_SYMLINK_NOFOLLOW);
    readEarly.clear();
    readEarly.shrink_to_fit();
    SweepStaleTemps();

    struct Kept {
        std::string path;
        timespec used;
        uint64_t bytes;
    };
    std::vector<Kept> kept;
    uint64_t total = 0;
    DIR* d = ::opendir(folder.c_str());
    if (!d) return;
    while (dirent* e = ::readdir(d)) {
        std::string name = e->d_name;
        auto endsWith = [&](const char* tail) {
            size_t n = std::strlen(tail);
            // The name must be longer than the ending, and temporary files do not match because
            // they end in .tmp.
            return name.size() > n && name.compare(name.size() - n, n, tail) == 0;
        };
        if (!endsWith(".raster") && !endsWith(".size")) continue;
        std::string full = folder + "/" + name;
        struct stat st {};
        // A file that has vanished since it was listed is passed over.
        if (::lstat(full.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        kept.push_back({full, st.st_mtim, static_cast<uint64_t>(st.st_size)});
        total += static_cast<uint64_t>(st.st_size);
    }
    ::closedir(d);
    if (total <= capBytes) return;
    // Down to three quarters, so the next starts do not each evict a file or two.
    std::sort(kept.begin(), kept.end(), [](const Kept& a, const Kept& b) {
        // Oldest use first, with nanoseconds deciding within the same second.
        return a.used.tv_sec != b.used.tv_sec ? a.used.tv_sec < b.used.tv_sec : a.used.tv_nsec < b.used.tv_nsec;
    });
    for (const Kept& k : kept) {
        // With a cap of 1000 bytes and 1100 in use, deletion goes on until 750 or less remain.
        // Dividing first keeps a huge cap from overflowing.
        if (total <= capBytes / 4 * 3) break;
        // A file that cannot be deleted still counts towards the total.
        if (::unlink(k.path.c_str()) == 0) total -= k.bytes;
    }
}

}  // namespace qm
