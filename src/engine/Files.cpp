/*
 * Reads and writes whole files, with limits on what kind of file is touched and how large it may
 * be. Both the read and the check go through OpenRegular, which validates the opened descriptor.
 * Writing builds a complete temp file beside the target and renames it into place, so the target's
 * name never points at half-written data. RemoveStaleTemps finds leftovers by the name pattern the
 * writer uses, so the two must change together. Failures come back as a status or false with a
 * message, except in RemoveStaleTemps, which is silent.
 */
#include "Files.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace qm {

namespace {
// The default argument reads errno at the call, so call this before anything else that may
// overwrite it.
std::string Errno(const std::string& what, const std::string& path, int code = errno) {
    return what + " " + path + ": " + std::strerror(code);
}

const char* KindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISSOCK(mode)) return "a socket";
    // Reached only for modes from lstat. OpenRegular follows links when it opens, so its fstat
    // describes the target and a link to a regular file can be read.
    if (S_ISLNK(mode)) return "a link";
    return "not a regular file";
}

// Closes its descriptor at the end of the scope; -1 means there is nothing to close. Pass it by
// reference, as a copy would close the same number twice.
struct Fd {
    int fd = -1;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
};

// For "a.json" this gives ".a.json.tmp".
std::string TempPrefix(const std::filesystem::path& target) { return "." + target.filename().string() + ".tmp"; }
}  // namespace

namespace {
// Opens path for reading if it is a regular file of at most maxBytes; its size goes to size.
ReadStatus OpenRegular(const std::string& path, size_t maxBytes, Fd& f, size_t& size, std::string& error) {
    // O_NONBLOCK lets the open of a FIFO return although nobody writes to it, and O_NOCTTY keeps a
    // terminal from becoming the process's controlling one.
    f.fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (f.fd < 0) {
        // Saved at once, because building the message could change errno before the ENOENT test
        // below.
        int code = errno;
        error = Errno("cannot read", path, code);
        return code == ENOENT ? ReadStatus::Missing : ReadStatus::Refused;
    }
    struct stat st {};
    // Asking the descriptor rather than the path means the file checked is the very file that is
    // read.
    if (::fstat(f.fd, &st) != 0) {
        error = Errno("cannot read", path);
        return ReadStatus::Refused;
    }
    if (!S_ISREG(st.st_mode)) {
        error = "cannot read " + path + ": " + KindOf(st.st_mode) + ", not a regular file";
        return ReadStatus::Refused;
    }
    if (static_cast<unsigned long long>(st.st_size) > maxBytes) {
        error = "cannot read " + path + ": " + std::to_string(st.st_size) + " bytes, more than the " +
                std::to_string(maxBytes) + " such a file may have";
        return ReadStatus::Refused;
    }
    size = static_cast<size_t>(st.st_size);
    return ReadStatus::Ok;
}
}  // namespace

bool CheckRegularFile(const std::string& path, size_t maxBytes, std::string& error) {
    // Opened only for the check and closed on return, so the answer describes the file at that
    // moment.
    Fd f;
    size_t size = 0;
    return OpenRegular(path, maxBytes, f, size, error) == ReadStatus::Ok;
}

ReadStatus ReadRegularFile(const std::string& path, size_t maxBytes, std::string& out, std::string& error) {
    out.clear();
    Fd f;
    size_t size = 0;
    if (ReadStatus s = OpenRegular(path, maxBytes, f, size, error); s != ReadStatus::Ok) return s;
    // The reported size is only a first guess; the loop settles the real length.
    out.resize(size);
    size_t done = 0;
    // Up to the cap and one byte past it: a file that grows while it is read is still bounded.
    for (;;) {
        // A full buffer must grow before the next read, since a read of zero bytes would look like
        // the end of the file. With a cap of 100 and a file of 100 bytes it grows to 101: a read
        // of 0 then means success, while one more byte fills it and the file is refused.
        if (done == out.size()) {
            if (out.size() > maxBytes) {
                error = "cannot read " + path + ": more than the " + std::to_string(maxBytes) + " bytes such a file may have";
                out.clear();
                return ReadStatus::Refused;
            }
            out.resize(std::min(maxBytes + 1, out.size() + 65536));
        }
        ssize_t n = ::read(f.fd, out.data() + done, out.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = Errno("cannot read", path);
            out.clear();
            return ReadStatus::Refused;
        }
        if (n == 0) break;
        done += static_cast<size_t>(n);
    }
    // Cuts off the unused tail, also when the file shrank during the read.
    out.resize(done);
    return ReadStatus::Ok;
}

bool ReadFile(const std::string& path, size_t maxBytes, std::string& out, std::string& error) {
    return ReadRegularFile(path, maxBytes, out, error) == ReadStatus::Ok;
}

bool WriteFileAtomic(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error) {
    namespace fs = std::filesystem;
    fs::path target(path);
    fs::path dir = target.has_parent_path() ? target.parent_path() : fs::path(".");

    mode_t mode = 0;
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0) {
        if (!S_ISREG(st.st_mode)) {
            error = "will not write over " + path + ": " + KindOf(st.st_mode) + ", not a regular file";
            return false;
        }
        // Keeps the set-id and sticky bits as well as the nine permission bits.
        mode = st.st_mode & 07777;
    } else if (errno != ENOENT) {
        error = Errno("cannot write", path);
        return false;
    } else {
        // The mask can be read only by setting it, so it is put back at once. A mask of 027 turns
        // 0644 into 0640.
        mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0644 & ~mask;
    }

    // mkostemp creates the name exclusively: a link or file already there is never opened.
    std::string tmp = (dir / (TempPrefix(target) + "-XXXXXX")).string();
    Fd f;
    // Fills in the X's inside tmp itself, so from here tmp is the real name that fchmod's message,
    // unlink and rename rely on.
    f.fd = ::mkostemp(tmp.data(), O_CLOEXEC);
    if (f.fd < 0) {
        error = Errno("cannot create a temp file in", dir.string());
        return false;
    }
    // Usable only once the temp file exists. The message is built before the body runs, so unlink
    // cannot alter the error it reports.
    auto fail = [&](const std::string& message) {
        error = message;
        ::unlink(tmp.c_str());
        return false;
    };
    // mkostemp creates the file with mode 0600, which rename would otherwise carry over to the
    // target.
    if (::fchmod(f.fd, mode) != 0) return fail(Errno("cannot set the mode of", tmp));
    size_t done = 0;
    while (done < bytes.size()) {
        // A write may take only part of the data, so the loop continues from what was accepted.
        ssize_t n = ::write(f.fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return fail(Errno("cannot write", tmp));
        done += static_cast<size_t>(n);
    }
    if (::fsync(f.fd) != 0) return fail(Errno("cannot sync", tmp));
    int fd = f.fd;
    // Cleared first so the destructor does not close the number again. The close is done by hand
    // because it can report a write error that came late.
    f.fd = -1;
    if (::close(fd) != 0) return fail(Errno("cannot close", tmp));
    // What is at path may have changed since it was looked at; rename replaces the name itself
    // and never writes through whatever it was.
    if (::lstat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
        return fail("will not write over " + path + ": " + KindOf(st.st_mode) + ", not a regular file");
    if (::rename(tmp.c_str(), path.c_str()) != 0) return fail(Errno("cannot rename over", path));
    Fd d;
    // The new file is already in place, so failing to open or sync the folder does not make the
    // call fail.
    d.fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (d.fd >= 0) ::fsync(d.fd);  // the rename is durable once the folder is
    return true;
}

bool WriteFileAtomic(const std::string& path, const std::string& text, std::string& error) {
    return WriteFileAtomic(path, std::vector<uint8_t>(text.begin(), text.end()), error);
}

// Must not run while a write of the same path is under way, because it would delete that write's
// temp file too. For "a.json" the prefix has 11 characters, so a unique name has 18: the prefix, a
// dash and six more.
void RemoveStaleTemps(const std::string& path) {
    namespace fs = std::filesystem;
    fs::path target(path);
    fs::path dir = target.has_parent_path() ? target.parent_path() : fs::path(".");
    std::string prefix = TempPrefix(target);
    DIR* d = ::opendir(dir.c_str());
    if (!d) return;
    while (dirent* e = ::readdir(d)) {
        std::string name = e->d_name;
        // The fixed name older builds used, and the unique ones of now.
        if (name == prefix || (name.size() == prefix.size() + 7 && name.compare(0, prefix.size() + 1, prefix + "-") == 0)) {
            struct stat st {};
            std::string full = (dir / name).string();
            // lstat looks at the entry itself, so a link is removed and not its target, and a
            // folder with a matching name stays.
            if (::lstat(full.c_str(), &st) == 0 && (S_ISREG(st.st_mode) || S_ISLNK(st.st_mode))) ::unlink(full.c_str());
        }
    }
    ::closedir(d);
}

bool EnsureDirectory(const std::string& path, std::string& error) {
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    // Only ec tells failure: create_directories also returns false when the folder already exists.
    if (ec) { error = "cannot create folder " + path + ": " + ec.message(); return false; }
    return true;
}

}  // namespace qm
