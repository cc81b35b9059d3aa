// The rewarded-ad stand-in: when callbacks arrive (never inside the call that caused them),
// what each way of loading, showing and closing reports, and what a released ad stops doing.

#include <gmock/gmock.h>

#include "AdsWorld.h"

namespace qm::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using Lines = std::vector<std::string>;

// The unit most tests request; among the load cases below it loads with fill on and fails without
// it.
constexpr const char* kHintUnit = "quillmoor-house/rewarded-hint";

// The tests share one pattern: make a call, check that the journal has not changed, step frames,
// then compare the journal with the exact lines expected. All ads of a test write to the same
// journal, so the order of lines across ads is checked too.
class AdServiceTest : public AdsWorld {
protected:
    // An ad whose six callbacks are written to the journal.
    std::shared_ptr<RewardedAd> Recorded(const std::string& unit) {
        auto ad = Ads().CreateRewardedAd(unit);
        // A lambda cannot copy a member directly; naming journal inside it would capture this. The
        // local copy gives each callback its own share of the journal.
        auto j = journal;
        ad->OnAdLoaded.Subscribe([j](RewardedAd&, const AdEventArgs&) { j->push_back("loaded"); });
        ad->OnAdFailedToLoad.Subscribe([j](RewardedAd&, const AdError& e) { j->push_back("failed to load: " + e.message); });
        ad->OnAdOpening.Subscribe([j](RewardedAd&, const AdEventArgs&) { j->push_back("opening"); });
        ad->OnAdFailedToShow.Subscribe([j](RewardedAd&, const AdError& e) { j->push_back("failed to show: " + e.message); });
        // The cast to int drops any fraction and keeps std::to_string from printing six decimals,
        // so an amount of 1 reads "reward hint 1".
        ad->OnUserEarnedReward.Subscribe([j](RewardedAd&, const Reward& r) {
            j->push_back("reward " + r.type + " " + std::to_string(static_cast<int>(r.amount)));
        });
        ad->OnAdClosed.Subscribe([j](RewardedAd&, const AdEventArgs&) { j->push_back("closed"); });
        return ad;
    }
    // Waits 0.05 s, about three frames, past the current latency. The clear then removes "loaded",
    // and also whatever other ads have written so far, so call this before the lines a test wants
    // to keep.
    std::shared_ptr<RewardedAd> Loaded() {
        auto ad = Recorded(kHintUnit);
        ad->LoadAd(AdRequest::Builder().Build());
        Seconds(Ads().Latency() + 0.05);
        journal->clear();
        return ad;
    }
    int OverlayChildren() { return engine->OverlayRoot().ChildCount(); }
    GameObject& CloseControl() { return *Named("Close"); }

    // Shared, so a callback that outlives the test body still has somewhere to write.
    std::shared_ptr<Lines> journal = std::make_shared<Lines>();
};

TEST_F(AdServiceTest, LoadArrivesAtTheFirstFrameAfterTheLatencyAndNeverInsideTheCall) {
    // Zero is the edge case: even then the callback has to wait for a frame.
    for (double latency : {0.5, 0.0}) {
        SCOPED_TRACE(latency);
        Boot();
        Ads().SetLatency(latency);
        journal->clear();
        auto ad = Recorded(kHintUnit);
        double requested = engine->Time();
        ad->LoadAd(AdRequest::Builder().Build());
        EXPECT_TRUE(journal->empty());
        EXPECT_FALSE(ad->IsLoaded());
        int frames = 0;
        // The cap of 200 frames, over three seconds, makes a load that never reports fail the
        // checks below instead of hanging the test.
        while (journal->empty() && frames < 200) {
            Frames(1);
            ++frames;
        }
        EXPECT_THAT(*journal, ElementsAre("loaded"));
        EXPECT_TRUE(ad->IsLoaded());
        // For a latency of 0.5 the callback must come from 0.5 s up to one frame later. The 1e-9
        // absorbs rounding in the summed frame times; with latency 0 the wait is itself one frame,
        // right on the upper bound.
        EXPECT_GE(engine->Time() + 1e-9, requested + latency);
        EXPECT_LT(engine->Time(), requested + latency + 1.0 / 60 + 1e-9);
        EXPECT_GE(frames, 1);
    }
}

TEST_F(AdServiceTest, LoadOutcomeDependsOnTheUnitAndTheFill) {
    struct Case {
        std::string unit;
        bool fill;
        std::string expected;  // the whole line, or a part of a failure line
    };
    // An unknown unit fails even with fill on, and the house prefix with nothing after it counts
    // as unknown.
    const Case cases[] = {
        {kHintUnit, true, "loaded"},
        {"quillmoor-house/test-rewarded", true, "loaded"},
        {kHintUnit, false, "failed to load: No fill"},
        {"acme/banner-7", true, "failed to load: Unknown ad unit id 'acme/banner-7'"},
        {"quillmoor-house/", true, "failed to load: Unknown ad unit id 'quillmoor-house/'"},
        {"", true, "failed to load: Unknown ad unit id ''"},
    };
    Boot();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.unit + (c.fill ? " fill" : " no fill"));
        journal->clear();
        Ads().SetFill(c.fill);
        auto ad = Recorded(c.unit);
        ad->LoadAd(AdRequest::Builder().Build());
        Seconds(0.6);
        // An assertion that stops the test, because front() on an empty journal is undefined.
        ASSERT_EQ(journal->size(), 1u);
        EXPECT_THAT(journal->front(), HasSubstr(c.expected));
        EXPECT_EQ(ad->IsLoaded(), c.expected == "loaded");
    }
}

TEST_F(AdServiceTest, FillAndLatencyApplyToRequestsMadeFromThenOn) {
    Boot();
    auto before = Recorded(kHintUnit);
    before->LoadAd(AdRequest::Builder().Build());
    Ads().SetFill(false);
    Ads().SetLatency(2);
    auto after = Recorded(kHintUnit);
    after->LoadAd(AdRequest::Builder().Build());
    // After 1 s only the first request has reported, untouched by the later fill and latency.
    // Another 1.05 s makes 2.05, just past the second request's 2.
    Seconds(1);
    EXPECT_TRUE(before->IsLoaded());
    EXPECT_THAT(*journal, ElementsAre("loaded"));
    Seconds(1.05);
    EXPECT_EQ(after->CurrentState(), RewardedAd::State::FailedToLoad);
    EXPECT_EQ(journal->size(), 2u);
}

TEST_F(AdServiceTest, EachWayOfClosingReportsTruthfully) {
    struct Case {
        const char* name;
        std::function<void()> close;
        Lines expected;
    };
    // Each closure calls Ads() only when run, so it reaches the engine of its own case's Boot. The
    // countdown lasts 5 s: closing by the control at 4.5 pays nothing, at 5 it pays, while
    // CloseEarly pays nothing even after 6. Where there is a reward, it comes before "closed".
    const Case cases[] = {
        {"played to the end", [this] { Ads().WatchToEnd(); }, {"reward hint 1", "closed"}},
        {"closed early", [this] { Ads().CloseEarly(); }, {"closed"}},
        {"closed early after the countdown", [this] { Seconds(6); Ads().CloseEarly(); }, {"closed"}},
        {"player closes during the countdown", [this] { Seconds(4.5); Tap(CloseControl()); }, {"closed"}},
        {"player closes after the countdown", [this] { Seconds(5); Tap(CloseControl()); },
         {"reward hint 1", "closed"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Boot();
        auto ad = Loaded();
        ad->Show();
        EXPECT_TRUE(journal->empty()) << "opening arrived inside Show";
        EXPECT_TRUE(Ads().Showing());
        EXPECT_EQ(OverlayChildren(), 1);
        EXPECT_FALSE(ad->IsLoaded()) << "an ad plays once";
        // Delivers the opening on its own, so that after the clear the journal holds only what
        // closing causes.
        Frames(1);
        EXPECT_THAT(*journal, ElementsAre("opening"));
        journal->clear();

        c.close();
        // Showing() turns false inside the closing call, whereas the callbacks wait for the next
        // frame.
        EXPECT_FALSE(Ads().Showing());
        Frames(1);
        EXPECT_EQ(*journal, c.expected);
        EXPECT_EQ(OverlayChildren(), 0);

        journal->clear();
        ad->Show();
        Frames(1);
        EXPECT_THAT(*journal, ElementsAre(HasSubstr("failed to show: The ad has already been shown")));
    }
}

TEST_F(AdServiceTest, ShowingWhatCannotPlayFailsToShowAndPutsNothingOnScreen) {
    Boot();
    auto unloaded = Recorded(kHintUnit);
    auto loading = Recorded(kHintUnit);
    loading->LoadAd(AdRequest::Builder().Build());
    // Neither ad can play, each for its own reason, and the failures are expected in the order of
    // the Show calls.
    unloaded->Show();
    loading->Show();
    EXPECT_TRUE(journal->empty());
    Frames(1);
    EXPECT_THAT(*journal, ElementsAre("failed to show: The ad has not been loaded.", "failed to show: The ad is still loading."));
    EXPECT_EQ(OverlayChildren(), 0);

    // The waits inside Loaded also let the earlier loading ad finish; its "loaded" line is cleared
    // with the others.
    auto first = Loaded();
    auto second = Loaded();
    first->Show();
    second->Show();
    Frames(1);
    EXPECT_THAT(*journal, ElementsAre("opening", "failed to show: Another ad is already showing."));
    EXPECT_TRUE(second->IsLoaded()) << "a refused show leaves the ad loaded";
    EXPECT_EQ(OverlayChildren(), 1);
}

TEST_F(AdServiceTest, AReleasedAdSendsNothingMoreAndLeavesTheScreen) {
    Boot();
    auto loading = Recorded(kHintUnit);
    loading->LoadAd(AdRequest::Builder().Build());
    // Drops the test's only reference while the load is pending; the second that follows would be
    // long enough for it to report.
    loading.reset();
    Seconds(1);
    EXPECT_TRUE(journal->empty());

    auto shown = Loaded();
    shown->Show();
    shown.reset();  // its opening is still queued
    Frames(2);
    EXPECT_TRUE(journal->empty());
    EXPECT_FALSE(Ads().Showing());
    EXPECT_EQ(OverlayChildren(), 0);
}

TEST_F(AdServiceTest, TheAdBlocksTheGameAndCountsDownInGameTime) {
    // The pad fills the canvas and counts its taps, so a tap that passes through the ad shows up
    // in the counter.
    WriteScene("Pad", R"({"objects": [{"name": "MainCanvas", "rect": {"stretch": true},
        "components": [{"type": "Canvas"}],
        "children": [{"name": "Pad", "rect": {"stretch": true}, "components": [
            {"type": "Image"}, {"type": "TapCounter"},
            {"type": "Button", "onClick": [{"target": "MainCanvas/Pad", "call": "TapCounter.Hit"}]}]}]}]})");
    Boot("Pad");
    auto& counter = *Named("Pad")->Get<TapCounter>();
    auto ad = Loaded();
    ad->Show();
    Frames(1);
    auto countdown = [&] { return Named("Countdown")->Get<Text>()->text; };
    // The seconds are rounded up: one frame in, about 4.98 remain and read as 5; after 4.2 more,
    // about 0.78 remain and read as 1.
    EXPECT_EQ(countdown(), "Reward in 5 s");
    Tap(*Named("Pad"));
    EXPECT_EQ(counter.taps, 0) << "a tap went through the ad";
    Seconds(4.2);
    EXPECT_EQ(countdown(), "Reward in 1 s");
    Seconds(1);
    EXPECT_THAT(countdown(), HasSubstr("Reward unlocked"));
    // The end of the countdown unlocks the reward but leaves the ad up, so it must be closed
    // before the pad can be tapped again.
    Ads().WatchToEnd();
    Frames(1);
    Tap(*Named("Pad"));
    EXPECT_EQ(counter.taps, 1);
}

}  // namespace
}  // namespace qm::test
