/*
 * Runs the file helpers against a real temporary folder: capped reads, atomic replacement and the
 * sweep of leftover temp files. Each test fills a fresh folder with regular files and awkward
 * entries such as links, FIFOs and folders, then checks both the reported result and what is left
 * on disk. Two tests change state of the whole process (the umask, a signal action, the file size
 * limit) and put it back before they end.
 */
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "engine/Files.h"

namespace qm::test {
namespace {

namespace fs = std::filesystem;

class FilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the six X's in place, so it needs a writable string, and dir is taken
        // only after the call.
        std::string pattern = (fs::temp_directory_path() / "qm-files-XXXXXX").string();
        ASSERT_TRUE(::mkdtemp(pattern.data()));
        dir = pattern;
    }
    // remove_all deletes symlinks themselves, not what they point to, so links to /dev/zero or
    // /dev/null are harmless here.
    void TearDown() override { fs::remove_all(dir); }
    std::string At(const std::string& name) const { return (dir / name).string(); }
    // The temporary stream closes at the end of the statement, so the text is in the file before
    // Put returns.
    void Put(const std::string& name, const std::string& text) const { std::ofstream(dir / name) << text; }
    // A file that cannot be opened reads as an empty string.
    std::string Get(const std::string& name) const {
        std::ifstream in(dir / name);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename().string());
        // Directory order is unspecified; sorting lets the tests compare whole lists. Dot files
        // are included, so a forgotten temp file shows up.
        std::sort(out.begin(), out.end());
        return out;
    }
    // lstat looks at a link itself rather than its target, and the mask drops the file type,
    // leaving the permission bits.
    static mode_t Mode(const std::string& path) {
        struct stat st {};
        ::lstat(path.c_str(), &st);
        return st.st_mode & 07777;
    }
    fs::path dir;
};

TEST_F(FilesTest, OnlyRegularFilesWithinTheirCapAreRead) {
    Put("small.json", "{}");
    // One byte over the cap of 100 that the reads below pass.
    Put("big.json", std::string(101, 'x'));
    Put("locked.json", "{}");
    fs::permissions(dir / "locked.json", fs::perms::none);
    ASSERT_EQ(::mkfifo(At("pipe.json").c_str(), 0644), 0);
    fs::create_directory(dir / "folder.json");
    fs::create_symlink("/dev/zero", dir / "zero.json");
    fs::create_symlink("small.json", dir / "link.json");
    struct Case {
        const char* name;
        ReadStatus status;
        const char* why;  // in the error, after the file's name
    } cases[] = {
        {"small.json", ReadStatus::Ok, ""},
        {"link.json", ReadStatus::Ok, ""},  // a link to a regular file reads as that file
        {"absent.json", ReadStatus::Missing, "No such file"},
        {"big.json", ReadStatus::Refused, "101 bytes, more than the 100"},
        {"pipe.json", ReadStatus::Refused, "a FIFO"},  // would block on open or read forever
        {"folder.json", ReadStatus::Refused, "a folder"},
        {"zero.json", ReadStatus::Refused, "a device"},  // would read until memory runs out
        {"locked.json", ReadStatus::Refused, "Permission denied"},
    };
    for (auto& c : cases) {
        if (std::string(c.name) == "locked.json" && ::access(At(c.name).c_str(), R_OK) == 0) continue;  // root reads it
        // Starts non-empty so that a refused read has to clear it, not just leave it alone.
        std::string out = "stale", error;
        EXPECT_EQ(ReadRegularFile(At(c.name), 100, out, error), c.status) << c.name;
        if (c.status == ReadStatus::Ok) {
            EXPECT_EQ(out, "{}") << c.name;
            continue;
        }
        EXPECT_TRUE(out.empty()) << c.name;
        EXPECT_NE(error.find(At(c.name)), std::string::npos) << error;
        EXPECT_NE(error.find(c.why), std::string::npos) << error;
    }
    std::string error;
    EXPECT_TRUE(CheckRegularFile(At("small.json"), 100, error));
    EXPECT_FALSE(CheckRegularFile(At("pipe.json"), 100, error));
    EXPECT_FALSE(CheckRegularFile(At("big.json"), 100, error));
}

TEST_F(FilesTest, AtomicWritesGoOnlyToRegularFilesOrNewNames) {
    fs::path outside = dir / "outside";
    fs::create_directory(outside);
    // Known text in a file outside the write's target: if a write followed the link, this would
    // change.
    std::ofstream(outside / "victim") << "theirs";
    Put("private.json", "old");
    fs::permissions(dir / "private.json", fs::perms::owner_read | fs::perms::owner_write);
    fs::create_symlink(outside / "victim", dir / "link.json");
    ASSERT_EQ(::mkfifo(At("pipe.json").c_str(), 0644), 0);
    fs::create_directory(dir / "folder.json");
    fs::create_symlink("/dev/null", dir / "null.json");
    // Fixes the mode expected of a new file whatever the runner's umask: 0666 without 022 is 0644.
    mode_t mask = ::umask(022);
    struct Case {
        const char* name;
        bool written;
        mode_t mode;  // after the write
    } cases[] = {
        {"new.json", true, 0644},
        {"private.json", true, 0600},  // keeps its permission bits
        {"link.json", false, 0},
        {"pipe.json", false, 0},
        {"folder.json", false, 0},
        {"null.json", false, 0},
    };
    // Writing is stricter than reading: link.json is refused here though it leads to a regular
    // file, while a read follows such a link.
    for (auto& c : cases) {
        std::string error;
        EXPECT_EQ(WriteFileAtomic(At(c.name), std::string("new"), error), c.written) << c.name << ": " << error;
        if (c.written) {
            EXPECT_EQ(Get(c.name), "new") << c.name;
            EXPECT_EQ(Mode(At(c.name)), c.mode) << c.name;
        } else {
            EXPECT_NE(error.find(At(c.name)), std::string::npos) << error;
            EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
        }
    }
    ::umask(mask);
    // The refused entries must also keep their kind, since a rename over a link would replace the
    // link and leave its target untouched.
    EXPECT_TRUE(fs::is_symlink(dir / "link.json"));
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(std::ifstream(outside / "victim").rdbuf()), {}), "theirs");
    EXPECT_TRUE(fs::is_fifo(dir / "pipe.json"));
    EXPECT_TRUE(fs::is_symlink(dir / "null.json"));
    std::vector<std::string> expected = {"folder.json", "link.json", "new.json", "null.json", "outside", "pipe.json", "private.json"};
    EXPECT_EQ(Names(), expected) << "no temp file left behind";
}

TEST_F(FilesTest, APlantedTempLinkIsNeverFollowed) {
    fs::path outside = dir / "outside";
    fs::create_directory(outside);
    std::ofstream(outside / "victim") << "theirs";
    // A link planted at the fixed temp name older builds wrote through.
    fs::create_symlink(outside / "victim", dir / ".settings.json.tmp");
    // Repeated so that many temp names are used; the last round writes 19, which is what the file
    // must hold.
    for (int i = 0; i < 20; ++i) {
        std::string error;
        ASSERT_TRUE(WriteFileAtomic(At("settings.json"), std::to_string(i), error)) << error;
    }
    EXPECT_EQ(Get("settings.json"), "19");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(std::ifstream(outside / "victim").rdbuf()), {}), "theirs");
}

TEST_F(FilesTest, AFailedWriteLeavesNothingAndStaleTempsAreSweptAway) {
    Put("settings.json", "old");
    // A file size limit makes the write itself fail part way, as a full disk would.
    struct sigaction ignore {}, was {};
    // By default SIGXFSZ ends the process; ignored, the write past the limit returns an error
    // instead.
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGXFSZ, &ignore, &was);
    rlimit old {};
    ::getrlimit(RLIMIT_FSIZE, &old);
    rlimit tight = old;
    // Only the soft limit is lowered, so the process may raise it again without privileges. Four
    // bytes fit, and the 64 asked for do not.
    tight.rlim_cur = 4;
    ::setrlimit(RLIMIT_FSIZE, &tight);
    std::string error;
    // The result is kept and checked only after the limit is restored, because the limit covers
    // every file the process writes, including test output sent to one.
    bool written = WriteFileAtomic(At("settings.json"), std::string(64, 'x'), error);
    ::setrlimit(RLIMIT_FSIZE, &old);
    ::sigaction(SIGXFSZ, &was, nullptr);
    EXPECT_FALSE(written);
    EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
    EXPECT_EQ(Get("settings.json"), "old");
    EXPECT_EQ(Names(), std::vector<std::string>{"settings.json"});

    // What killed runs leave; only the temps of that one file go.
    for (const char* name : {".settings.json.tmp", ".settings.json.tmp-a1B2c3", ".settings.json.tmp-zzzzzz"}) Put(name, "torn");
    // Matches the temp pattern but is a link: the sweep must remove the link and leave /dev/null
    // in place.
    fs::create_symlink("/dev/null", dir / ".settings.json.tmp-L1nk00");
    Put(".other.json.tmp-a1B2c3", "someone else's");
    // The suffix has seven characters where the swept names have six, so it does not count as a
    // temp of this file.
    Put(".settings.json.tmp-notmine", "not of the pattern");
    RemoveStaleTemps(At("settings.json"));
    std::vector<std::string> expected = {".other.json.tmp-a1B2c3", ".settings.json.tmp-notmine", "settings.json"};
    EXPECT_EQ(Names(), expected);
    EXPECT_TRUE(fs::exists("/dev/null"));
}

}  // namespace
}  // namespace qm::test
