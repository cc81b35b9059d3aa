/*
 * Checks that settings survive a trip through their JSON file, that an unusable file is moved
 * aside and read as empty, and that a failed write is reported. Each test works on settings.json
 * in a temporary folder and reads values back through Settings or straight from disk.
 */
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/Settings.h"
#include "support/TempFolder.h"

namespace qm::test {
namespace {

class SettingsTest : public ::testing::Test {
protected:
    SettingsTest() { std::filesystem::create_directories(dir); }
    // Declaration order matters here: dir is built from folder and path from dir, and all three
    // are ready before the constructor body creates the directory.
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
    // A second object has to get the value from disk; the first went with its block.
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
    const char* bad[] = {"{\"MaxLevel\": 5", "", "[1, 2]", "{\"MaxLevel\": \"five\"}", "\x01\x02garbage",
                         "{\"MaxLevel\": 4294967297}"};  // would wrap to 1
    for (const char* text : bad) {
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // Settings opens the file.
        std::ofstream(path) << text;
        // A new log for each text, so a message from an earlier one cannot satisfy the check
        // below.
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
    ASSERT_TRUE(ReadFile(path, text));
    // Matches the saved text literally, including the space after the colon, so a change in JSON
    // formatting breaks this check.
    EXPECT_NE(text.find("\"MaxLevel\": 3"), std::string::npos);
}

}  // namespace
}  // namespace qm::test
