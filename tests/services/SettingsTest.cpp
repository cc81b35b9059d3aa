/*
 * These tests run the settings store against a real file in a throw-away data folder, checking the
 * stored values, the log and what is left on disk. Most follow one path: put something at the
 * settings path, construct a Settings on it, change MaxLevel, save, then look at the folder or
 * read it back with a second Settings. Three outcomes are told apart: a file that loads, one with
 * bad content that is moved aside and replaced, and one that cannot be read, which stays put and
 * blocks saving.
 */
#include <filesystem>
#include <fstream>
#include <functional>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "engine/Files.h"
#include "engine/Log.h"
#include "services/Settings.h"
#include "support/TempFolder.h"

namespace qm::test {
namespace {

class SettingsTest : public ::testing::Test {
protected:
    // TempFolder makes only assets/scenes, so the data folder has to exist before a test can write
    // a file straight into it.
    SettingsTest() { std::filesystem::create_directories(dir); }
    // Declared first because dir and path are initialised from it, in declaration order.
    TempFolder folder;
    const std::filesystem::path dir = folder.dir / "data";
    std::string path = (dir / "settings.json").string();
    Log log;
};

TEST_F(SettingsTest, WritesSurviveAReloadAndDefaultsFillTheRest) {
    log.echoLevel = LogLevel::Error;
    {
        Settings s(path, log);
        EXPECT_EQ(s.GetInt("MaxLevel", 1), 1);
        s.SetInt("MaxLevel", 6);
        ASSERT_TRUE(s.Save());
    }
    // A second object on the same path has only the file to go by, so the 6 must have come from
    // disk and BGSound from the default passed in.
    Settings again(path, log);
    EXPECT_EQ(again.GetInt("MaxLevel", 1), 6);
    EXPECT_EQ(again.GetInt("BGSound", 1), 1);
    again.Delete("MaxLevel");
    again.Save();
    again.Reload();
    EXPECT_FALSE(again.Has("MaxLevel"));
    for (auto& e : std::filesystem::directory_iterator(dir))
        EXPECT_EQ(e.path().filename(), "settings.json") << "no temp file left behind";
}

TEST_F(SettingsTest, ACorruptFileIsSetAsideAndReadsAsEmpty) {
    // Cut-off JSON, an empty file, a non-object, a value of the wrong type, plain bytes and an
    // out-of-range number. A wrapped 4294967297 would equal the default of 1, so for that case the
    // log and the moved file are the telling checks.
    const char* bad[] = {"{\"MaxLevel\": 5", "", "[1, 2]", "{\"MaxLevel\": \"five\"}", "\x01\x02garbage",
                         "{\"MaxLevel\": 4294967297}"};  // would wrap to 1
    for (const char* text : bad) {
        std::ofstream(path) << text;
        Log l;
        l.echoLevel = LogLevel::Error;
        l.sink = [](LogLevel, const std::string&) {};
        Settings s(path, l);
        EXPECT_EQ(s.GetInt("MaxLevel", 1), 1) << text;
        EXPECT_TRUE(l.Contains("settings file " + path + " is unreadable")) << text;
        EXPECT_FALSE(std::filesystem::exists(path)) << "moved aside: " << text;
        s.SetInt("MaxLevel", 2);
        EXPECT_TRUE(s.Save());  // and the game goes on writing a good one
        std::filesystem::remove(path);
    }
    int aside = 0;
    for (auto& e : std::filesystem::directory_iterator(dir))
        aside += e.path().filename().string().find(".corrupt-") != std::string::npos;
    EXPECT_GE(aside, 1);
}

TEST_F(SettingsTest, AFailedWriteIsReportedAndKeepsTheOldFile) {
    Settings s(path, log);
    s.SetInt("MaxLevel", 3);
    ASSERT_TRUE(s.Save());
    std::string error;
    EXPECT_FALSE(WriteFileAtomic((dir / "no-such-folder" / "x.json").string(), std::string("{}"), error));
    EXPECT_NE(error.find("no-such-folder"), std::string::npos);
    std::string text;
    ASSERT_TRUE(ReadFile(path, FileCap::Image, text, error));
    EXPECT_NE(text.find("\"MaxLevel\": 3"), std::string::npos);
}

TEST_F(SettingsTest, AFileThatIsThereButUnreadableIsKeptAndNeverSavedOver) {
    namespace fs = std::filesystem;
    // Each make runs just before its check, not when the table is built. The "too big" text is
    // valid JSON padded with spaces to 15 bytes over the cap, so only its size can rule it out.
    struct Case {
        const char* what;
        std::function<void()> make;
    } cases[] = {
        {"locked", [&] { std::ofstream(path) << "{\"MaxLevel\": 7}"; fs::permissions(path, fs::perms::none); }},
        {"folder", [&] { fs::create_directory(path); }},
        {"FIFO", [&] { ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0); }},
        {"device", [&] { fs::create_symlink("/dev/zero", path); }},
        {"too big", [&] { std::ofstream(path) << "{\"MaxLevel\": 7" << std::string(FileCap::Settings, ' ') << "}"; }},
    };
    auto check = [&](const Case& c) {
        // symlink_status does not follow links, so the device case compares the link itself before
        // and after.
        auto before = fs::symlink_status(path).type();
        Log l;
        l.sink = [](LogLevel, const std::string&) {};
        Settings s(path, l);
        EXPECT_TRUE(s.Kept()) << c.what;
        EXPECT_TRUE(l.Contains("settings file " + path + " is kept as it is")) << c.what;
        s.SetInt("MaxLevel", 2);  // the run plays on from memory
        EXPECT_EQ(s.GetInt("MaxLevel", 1), 2);
        EXPECT_FALSE(s.Save()) << c.what;
        EXPECT_FALSE(s.Save());
        EXPECT_TRUE(l.Contains("settings not saved: " + path + " could not be read at start")) << c.what;
        EXPECT_EQ(fs::symlink_status(path).type(), before) << c.what;
        std::vector<std::string> names;
        for (auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
        EXPECT_EQ(names, std::vector<std::string>{"settings.json"}) << c.what << ": nothing set aside or written";
    };
    for (auto& c : cases) {
        c.make();
        if (std::string(c.what) == "locked" && ::geteuid() == 0) {
            // Root reads a mode-000 file anyway, so this one runs as nobody, in a child.
            fs::permissions(folder.dir, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                            fs::perms::others_read | fs::perms::others_exec);
            fs::permissions(dir, fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
            // The child has its own copy of the test state, so its failures reach the parent only
            // through the exit status. Leaving by _exit skips the destructors, which would
            // otherwise delete the folder the parent still uses.
            pid_t child = ::fork();
            if (child == 0) {
                // The group goes first: once the user is no longer root, setgid would be refused.
                if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(3);
                check(c);
                ::_exit(::testing::Test::HasFailure() ? 1 : 0);
            }
            int status = 0;
            ::waitpid(child, &status, 0);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "as nobody: status " << status;
        } else {
            check(c);
        }
        std::error_code ec;
        // Changing permissions follows a link and would reach /dev/zero itself, so links are left
        // out.
        if (!fs::is_symlink(path)) fs::permissions(path, fs::perms::owner_all, ec);
        fs::remove_all(path);
    }
}

TEST_F(SettingsTest, ALinkIsWrittenThroughOnlyToARegularFileInTheDataFolder) {
    namespace fs = std::filesystem;
    // A sibling whose name begins with the data folder's own path, as in data and data-outside, so
    // comparing the paths as plain text prefixes would wrongly count it as inside.
    fs::path outside = fs::path(dir.string() + "-outside");
    fs::create_directories(outside);
    std::ofstream(outside / "victim") << "{}";
    std::ofstream(dir / "real.json") << "{}";
    fs::create_directory(dir / "sub");
    std::ofstream(dir / "sub" / "deeper.json") << "{}";
    struct Case {
        fs::path target;
        bool saved;
    } cases[] = {
        {"real.json", true},
        {dir / "real.json", true},
        {outside / "victim", false},
        {"sub/deeper.json", false},
        {"/dev/null", false},
        {"missing.json", false},
    };
    for (auto& c : cases) {
        fs::remove(path);
        fs::create_symlink(c.target, path);
        Log l;
        l.sink = [](LogLevel, const std::string&) {};
        Settings s(path, l);
        s.SetInt("MaxLevel", 4);
        EXPECT_EQ(s.Save(), c.saved) << c.target;
        // Renaming a new file over the path would replace the link, so a successful save must have
        // reached the target instead.
        EXPECT_TRUE(fs::is_symlink(path)) << c.target;
        if (!c.saved) {
            EXPECT_TRUE(l.Contains("settings not saved: " + path)) << c.target;
        }
        Settings again(path, l);
        EXPECT_EQ(again.GetInt("MaxLevel", 1), c.saved ? 4 : 1) << c.target;
    }
    std::ifstream in(outside / "victim");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "{}");
    EXPECT_FALSE(fs::exists(dir / "missing.json"));
    fs::remove_all(outside);
}

}  // namespace
}  // namespace qm::test
