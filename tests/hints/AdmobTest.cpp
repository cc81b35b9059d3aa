// The stand-alone ad component on its developer scene: its log lines, word for word, and the
// reward amount's general format.

#include <filesystem>
#include <locale>

#include <gmock/gmock.h>

#include "AdsWorld.h"
#include "hints/Admob.h"

namespace qm::test {
namespace {

using ::testing::ElementsAre;

// Tests set their config values before BootDemo, because Boot writes config.json from them and
// then starts the engine.
class AdmobTest : public AdsWorld {
protected:
    // The throw-away assets bring only templates and art, so the real scene is copied in.
    // copy_file throws if the target exists, which allows one call per test folder, and it creates
    // no directories.
    Engine& BootDemo() {
        std::filesystem::copy_file(std::filesystem::path(QM_SOURCE_DIR) / "assets/scenes/AdDemo.json",
                                   dir / "assets/scenes/AdDemo.json");
        return Boot("AdDemo");
    }
    std::vector<std::string> AdLines() {
        std::vector<std::string> out;
        // Searching backwards from position 0 can match only at the start of the line, so this
        // keeps lines with that prefix.
        for (auto& l : engine->Logger().Tail())
            if (l.rfind("HandleRewardedAd", 0) == 0) out.push_back(l);
        return out;
    }
};

TEST_F(AdmobTest, LogsEveryCallbackOfOneLoadAndOneShow) {
    config["ads"]["reward"] = {{"type", "coins"}, {"amount", 10}};
    BootDemo();
    Seconds(0.6);
    Tap(*Named("ButtonWatch"));
    ASSERT_TRUE(Ads().Showing());
    Ads().WatchToEnd();
    Frames(1);
    // Nothing loads it again, so a second press plays nothing.
    Tap(*Named("ButtonWatch"));
    EXPECT_FALSE(Ads().Showing());
    // The exact list also proves that the second press logged nothing.
    EXPECT_THAT(AdLines(), ElementsAre("HandleRewardedAdLoaded event received",
                                       "HandleRewardedAdOpening event received",
                                       "HandleRewardedAdRewarded event received for 10 coins",
                                       "HandleRewardedAdClosed event received"));
}

TEST_F(AdmobTest, LogsALoadFailureWithTheMessage) {
    config["ads"]["testRewardedAdUnitId"] = "acme/retired-unit";
    // With fill on, the unknown unit is the only reason left for the load to fail.
    config["ads"]["fill"] = true;
    BootDemo();
    Seconds(0.6);
    Tap(*Named("ButtonWatch"));
    EXPECT_FALSE(Ads().Showing());
    EXPECT_THAT(AdLines(), ElementsAre("HandleRewardedAdFailedToLoad event received with message: "
                                       "Unknown ad unit id 'acme/retired-unit'."));
}

// Groups digits in threes, so a stream would write 1234567 as 1.234.567; the cases expect the
// amount without separators.
struct CommaDecimals : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    std::string do_grouping() const override { return "\3"; }
};

TEST(FormatAmount, GeneralFormatInTheLocalesDecimals) {
    // The locale owns the facet and deletes it, so the bare new needs no matching delete.
    std::locale comma(std::locale::classic(), new CommaDecimals);
    struct Case {
        double amount;
        const std::locale* locale;
        const char* expected;
    };
    // Seven digits go beyond a stream's default precision of six, which would give 1.23457e+06.
    const Case cases[] = {
        {10, &std::locale::classic(), "10"},
        {1, &std::locale::classic(), "1"},
        {2.5, &std::locale::classic(), "2.5"},
        {0.1, &std::locale::classic(), "0.1"},
        {1234567, &std::locale::classic(), "1234567"},
        {2.5, &comma, "2,5"},
        {1234567, &comma, "1234567"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatAmount(c.amount, *c.locale), c.expected) << c.amount;
}

}  // namespace
}  // namespace qm::test
