#include <filesystem>

#include <gtest/gtest.h>

#include "engine/DrawList.h"
#include "engine/Log.h"
#include "engine/Ui.h"
#include "platform/sdl/Texts.h"
#include "platform/sdl/Window.h"

namespace qm {
namespace {

class TextsTest : public ::testing::Test {
protected:
    TextsTest() : window(WindowOptions{true, false, 64, 64, ""}), cache(window.Sdl()) { log.sink = [](LogLevel, const std::string&) {}; }
    // The label's texture size, or 0 x 0 when none was made.
    std::pair<int, int> Drawn(const std::string& text, int wrap, float px = 40) {
        DrawItem item;
        item.kind = DrawKind::Text;
        item.text = text;
        item.fontPx = px;
        item.size = {static_cast<float>(wrap), 100};
        item.color = {0, 0, 0, 255};
        auto* e = cache.Get(item, ++serial, log);
        return e ? std::pair{e->w, e->h} : std::pair{0, 0};
    }
    // Declared before cache, which is built from this window's renderer: members are constructed
    // in order of declaration and destroyed in reverse.
    Window window;
    TextCache cache;
    Log log;
    uint64_t serial = 0;
};

TEST_F(TextsTest, LinesBreakAtSpacesAndNewlinesWithinTheWidth) {
    // One word gives the yardsticks: its height is one line, and its width plus 4 makes a wrap
    // that holds one word but not two. A wrap of 0 means no limit.
    auto [w, line] = Drawn("word", 0);
    ASSERT_GT(line, 0) << "a font is installed";
    struct Case {
        std::string text;
        int wrap, lines;
    } cases[] = {
        {"word word word", 0, 1},
        {"word word word", w + 4, 3},
        {"word   word", w + 4, 2},  // the spaces at a break are not drawn
        {"word\n\nword", 0, 3},
        {"wordwordword", w + 4, 3},  // a word wider than the line breaks inside it
    };
    for (auto& c : cases) {
        auto [cw, ch] = Drawn(c.text, c.wrap);
        EXPECT_EQ(ch, c.lines * line) << c.text;
        if (c.wrap) {
            EXPECT_LE(cw, c.wrap) << c.text;
        }
    }
}

TEST_F(TextsTest, TheLongestLabelStaysWithinATextureOfBoundedSize) {
    std::string words;
    while (words.size() < Text::kMaxLength) words += "wide ";
    // At 1024 pixels these labels would far outgrow 8192 in one direction or the other if nothing
    // limited them: a single unbroken word, many wrapped lines, and one very long line.
    for (auto& [text, wrap] : {std::pair{std::string(Text::kMaxLength, 'W'), 0}, std::pair{words, 300}, std::pair{words, 0}}) {
        auto [w, h] = Drawn(text, wrap, 1024);
        EXPECT_GT(w, 0);
        EXPECT_LE(w, 8192);
        EXPECT_LE(h, 8192);
    }
}

// Where the fonts are not at Debian's paths, fontconfig finds the families the game asks for,
// and says plainly when a family is not installed rather than offering another.
TEST(FontLookup, FontconfigFindsTheFamilyAskedForOrNothing) {
    std::string dejavu = FontconfigFile("DejaVu Sans:bold", "DejaVu Sans");
    EXPECT_TRUE(std::filesystem::is_regular_file(dejavu)) << dejavu;
    EXPECT_NE(dejavu.find("DejaVuSans-Bold"), std::string::npos) << dejavu;
    EXPECT_EQ(FontconfigFile("No Such Family Anywhere", "No Such Family Anywhere"), "");
}

}  // namespace
}  // namespace qm
