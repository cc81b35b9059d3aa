// The play-script commands are written once, in the driver's own list: the README's table and the
// --help text are made from it, so they cannot drift from what the driver runs.

#include <fstream>
#include <set>
#include <sstream>

#include <gtest/gtest.h>

#include "app/CommandLine.h"
#include "app/Driver.h"
#include "app/driver/Session.h"

namespace qm {
namespace {

// The block after the marker comment, up to the first blank line.
std::string ReadmeTable() {
    std::ifstream in(std::string(QM_SOURCE_DIR) + "/README.md");
    std::string line, table;
    bool inside = false;
    while (std::getline(in, line)) {
        if (!inside) {
            inside = line.find("made from src/app/driver/Commands.cpp") != std::string::npos;
            continue;
        }
        if (line.empty()) break;
        table += line + "\n";
    }
    return table;
}

TEST(ScriptCommandsTest, TheReadmeTableIsTheDriversList) {
    std::string want = ScriptCommandsMarkdown();
    if (ReadmeTable() != want)
        ADD_FAILURE() << "README.md's play-script table differs from the driver's list; put this under the marker:\n"
                      << want;
}

TEST(ScriptCommandsTest, TheHelpListsEveryForm) {
    std::string help = HelpText();
    EXPECT_NE(help.find(ScriptCommandsHelp()), std::string::npos);
    for (const auto* table : {&driver::Commands(), &driver::Expectations()})
        for (const driver::CommandEntry& c : *table)
            for (const std::string& form : driver::UsageForms(c.usage))
                EXPECT_NE(help.find("  " + form + "\n"), std::string::npos) << form;
}

// Each row is reached by its word alone, and each of its forms starts with that word.
TEST(ScriptCommandsTest, EveryRowIsOneWordWithItsOwnForms) {
    struct Table {
        const std::vector<driver::CommandEntry>& rows;
        std::string prefix;
        bool expectation;
    } tables[] = {{driver::Commands(), "", false}, {driver::Expectations(), "expect ", true}};
    for (const Table& t : tables) {
        std::set<std::string> words;
        for (const driver::CommandEntry& c : t.rows) {
            SCOPED_TRACE(c.usage);
            EXPECT_TRUE(words.insert(c.word).second) << "twice: " << c.word;
            EXPECT_EQ(t.expectation, c.check != nullptr);
            EXPECT_EQ(!t.expectation, c.run != nullptr);
            for (const std::string& form : driver::UsageForms(c.usage))
                EXPECT_EQ(form.rfind(t.prefix + c.word, 0), 0u) << form;
        }
    }
}

}  // namespace
}  // namespace qm
