/*
 * Replaces and reads whole files and creates folders, each call reporting failure by returning
 * false. Writing and folder creation also put the step, the path and the system's reason into
 * error, while reading gives only the false. During a write the target itself is touched by
 * nothing but the final rename.
 */
#include "Files.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace qm {

namespace {
// Reads errno, so it must run straight after the failed call, before close or unlink can overwrite
// it.
std::string Errno(const std::string& what, const std::string& path) {
    return what + " " + path + ": " + std::strerror(errno);
}
}  // namespace

bool WriteFileAtomic(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error) {
    namespace fs = std::filesystem;
    fs::path target(path);
    fs::path dir = target.has_parent_path() ? target.parent_path() : fs::path(".");
    std::string tmp = (dir / ("." + target.filename().string() + ".tmp")).string();

    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) { error = Errno("cannot create", tmp); return false; }
    size_t done = 0;
    while (done < bytes.size()) {
        // A write may take only part: if 60 of 100 bytes go out, the next pass sends 40 from
        // offset 60.
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            error = Errno("cannot write", tmp);
            ::close(fd);
            ::unlink(tmp.c_str());
            return false;
        }
        done += static_cast<size_t>(n);
    }
    if (::fsync(fd) != 0) {
        error = Errno("cannot sync", tmp);
        ::close(fd);
        ::unlink(tmp.c_str());
        return false;
    }
    if (::close(fd) != 0) {
        error = Errno("cannot close", tmp);
        ::unlink(tmp.c_str());
        return false;
    }
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        error = Errno("cannot rename over", path);
        ::unlink(tmp.c_str());
        return false;
    }
    // The new contents are already in place, so failing to open or sync the folder does not fail
    // the call.
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);  // the rename is durable once the folder is
        ::close(dfd);
    }
    return true;
}

bool WriteFileAtomic(const std::string& path, const std::string& text, std::string& error) {
    return WriteFileAtomic(path, std::vector<uint8_t>(text.begin(), text.end()), error);
}

bool ReadFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}

bool EnsureDirectory(const std::string& path, std::string& error) {
    std::error_code ec;
    // A folder that already exists leaves ec clear and counts as success.
    std::filesystem::create_directories(path, ec);
    if (ec) { error = "cannot create folder " + path + ": " + ec.message(); return false; }
    return true;
}

}  // namespace qm
