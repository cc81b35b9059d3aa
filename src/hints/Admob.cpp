/*
 * Loads one rewarded ad at start-up and logs its callbacks, the reward included. Start creates the
 * ad, subscribes the handlers and then requests it; UserChoseToWatchAd shows it once it has
 * loaded. FormatAmount and UserLocale serve the reward line, which writes the amount with the
 * player's own decimal separator.
 */
#include "hints/Admob.h"

#include <sstream>

#include "engine/Engine.h"
#include "services/Ads.h"

namespace qm {

std::string FormatAmount(double amount, const std::locale& locale) {
    std::ostringstream out;
    out.imbue(std::locale::classic());  // no digit grouping, whatever the locale
    // Fifteen significant digits hide binary rounding: 0.1 + 0.2 comes out as 0.3, and 10.0 as 10.
    out.precision(15);
    out << amount;
    std::string s = out.str();
    // The separator is swapped in afterwards, so under a locale with a decimal comma 2.5 becomes
    // 2,5 while 1000 stays ungrouped.
    char point = std::use_facet<std::numpunct<char>>(locale).decimal_point();
    for (char& c : s)
        if (c == '.') c = point;
    return s;
}

const std::locale& UserLocale() {
    // Built once, on the first call, so a later change of the environment has no effect on it.
    static const std::locale locale = [] {
        try {
            return std::locale("");
        } catch (const std::runtime_error&) {
            return std::locale::classic();
        }
    }();
    return locale;
}

void Admob::Describe(Describer<Admob>& d) {
    d.Private("rewardedAd", &Admob::rewardedAd);
    d.Handler("UserChoseToWatchAd", &Admob::UserChoseToWatchAd);
}

void Admob::Start() {
    AdService& ads = Host().Service<AdService>();
    ads.Initialize([](const InitializationStatus&) {});
    rewardedAd = ads.CreateRewardedAd(ads.ConfiguredAdUnitId("testRewardedAdUnitId"));
    rewardedAd->OnAdLoaded.Subscribe(AdHandler(this, &Admob::HandleRewardedAdLoaded));
    rewardedAd->OnAdFailedToLoad.Subscribe(AdHandler(this, &Admob::HandleRewardedAdFailedToLoad));
    rewardedAd->OnAdOpening.Subscribe(AdHandler(this, &Admob::HandleRewardedAdOpening));
    rewardedAd->OnAdFailedToShow.Subscribe(AdHandler(this, &Admob::HandleRewardedAdFailedToShow));
    rewardedAd->OnUserEarnedReward.Subscribe(AdHandler(this, &Admob::HandleUserEarnedReward));
    rewardedAd->OnAdClosed.Subscribe(AdHandler(this, &Admob::HandleRewardedAdClosed));
    // Requested after the subscriptions, so no callback can come before its handler is in place.
    rewardedAd->LoadAd(AdRequest::Builder().Build());
}

void Admob::HandleRewardedAdLoaded(RewardedAd&, const AdEventArgs&) {
    Logger().Info("HandleRewardedAdLoaded event received");
}

void Admob::HandleRewardedAdFailedToLoad(RewardedAd&, const AdError& args) {
    Logger().Info("HandleRewardedAdFailedToLoad event received with message: " + args.message);
}

void Admob::HandleRewardedAdOpening(RewardedAd&, const AdEventArgs&) {
    Logger().Info("HandleRewardedAdOpening event received");
}

void Admob::HandleRewardedAdFailedToShow(RewardedAd&, const AdError& args) {
    Logger().Info("HandleRewardedAdFailedToShow event received with message: " + args.message);
}

void Admob::HandleRewardedAdClosed(RewardedAd&, const AdEventArgs&) {
    Logger().Info("HandleRewardedAdClosed event received");
}

void Admob::HandleUserEarnedReward(RewardedAd&, const Reward& args) {
    Logger().Info("HandleRewardedAdRewarded event received for " + FormatAmount(args.amount, UserLocale()) + " " + args.type);
}

void Admob::UserChoseToWatchAd() {
    // The null test covers a click before Start has created the ad; a click while the ad is still
    // loading is ignored too.
    if (rewardedAd && rewardedAd->IsLoaded()) rewardedAd->Show();
}

}  // namespace qm
