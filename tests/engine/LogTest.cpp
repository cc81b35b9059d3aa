#include <gtest/gtest.h>

#include "engine/Log.h"

namespace qm {
namespace {

// Who spoke is said where the line is echoed, and only there: what the game keeps (and what a
// play script checks) is the line's own text.
TEST(LogTest, TheEchoNamesItsSourceTheKeptLineDoesNot) {
    Log log;
    std::vector<std::string> echoed;
    log.sink = [&](LogLevel, const std::string& line) { echoed.push_back(line); };
    log.Info("-14", "bookcase x");
    log.Info("plain");
    EXPECT_EQ(echoed, (std::vector<std::string>{"bookcase x: -14", "plain"}));
    EXPECT_EQ(log.Tail().front(), "-14");
    EXPECT_EQ(log.CountSince(0, "bookcase"), 0);
}

}  // namespace
}  // namespace qm
