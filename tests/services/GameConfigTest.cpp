#include <filesystem>

#include <gtest/gtest.h>

#include "engine/Log.h"
#include "services/Services.h"
#include "support/TempFolder.h"

namespace qm::test {
namespace {

// config.json is read once at start: whatever is wrong with it, the game starts on an empty one
// and the log names the file and the problem.
TEST(GameConfigTest, AnythingButAJsonObjectIsReadAsEmptyAndNamed) {
    struct Case {
        const char* what;
        const char* text;  // nullptr: a link to a device instead of a file
        const char* logged;
    } cases[] = {
        {"missing", "", ""},
        {"a device", nullptr, "config.json: a device, not a regular file"},
        {"broken", "{\"ads\": ", "config.json: [json.exception.parse_error"},
        {"not an object", "[1, 2]", "config.json: must be a JSON object"},
    };
    for (const Case& c : cases) {
        TempFolder folder;
        const auto file = folder.dir / "assets/config.json";
        if (!c.text) std::filesystem::create_symlink("/dev/zero", file);
        else if (*c.text) folder.Write("config.json", c.text);
        Log log;
        nlohmann::json config = ReadGameConfig((folder.dir / "assets").string(), log);
        EXPECT_TRUE(config.is_object() && config.empty()) << c.what;
        if (*c.logged) EXPECT_TRUE(log.Contains(c.logged)) << c.what;
        else EXPECT_EQ(log.Written(), 0) << c.what;
    }
    TempFolder folder;
    folder.Write("config.json", R"({"ads": {"fill": false}})");
    Log log;
    EXPECT_EQ(ReadGameConfig((folder.dir / "assets").string(), log)["ads"]["fill"], false);
}

}  // namespace
}  // namespace qm::test
