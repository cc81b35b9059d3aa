#pragma once
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "app/Driver.h"
#include "app/Game.h"
#include "support/TempFolder.h"

namespace qm::test {

// Headless games on a throw-away folder, as the app suites run them: a picture of a given size,
// a fixed seed, progress and cache in folders of their own, scripts played through the driver.
class HeadlessGameTest : public ::testing::Test {
protected:
    // A headless game of the assets in `assets`. Its data and cache go under the test's folder,
    // below `run` when one test starts games that must not share them.
    GameOptions Headless(const std::string& assets, int width, int height, uint64_t seed = 1,
                         const std::string& run = "") const {
        std::filesystem::path base = run.empty() ? dir : dir / run;
        GameOptions o;
        o.assetsDir = assets;
        o.dataDir = (base / "data").string();
        o.cacheDir = (base / "cache").string();
        o.headless = true;
        o.width = width;
        o.height = height;
        o.seed = seed;
        return o;
    }

    // The text as a script file in the test's folder, for Run or the program itself.
    std::string WriteScript(const std::string& text, const std::string& name = "test.play") const {
        std::string path = (dir / name).string();
        std::ofstream(path) << text;
        return path;
    }
    // Plays the script file on the game; what the driver printed stays in `output`.
    int Run(Game& game, const std::filesystem::path& script) {
        std::ostringstream out;
        int status = RunScript(game, script.string(), out);
        output = out.str();
        return status;
    }
    bool Printed(const std::string& text) const { return output.find(text) != std::string::npos; }

    // The frame on the screen now, as the PNG file the game writes of it.
    std::string Screenshot(Game& game, const std::string& name = "shot.png") const {
        std::string error, path = (dir / name).string();
        EXPECT_TRUE(game.SaveScreenshot(path, error)) << error;
        return ReadAll(path);
    }
    static std::string ReadAll(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }

    TempFolder folder;
    const std::filesystem::path& dir = folder.dir;
    std::string output;
};

}  // namespace qm::test
