#pragma once
#include <locale>
#include <memory>
#include <string>

#include "services/Ads.h"
#include "engine/Component.h"
#include "engine/Registry.h"

namespace qm {

// A developer's rewarded-ad check: one ad from the test ad unit, every callback written to
// the log, nothing granted.
class Admob : public Component {
public:
    static void Describe(Describer<Admob>& d);

    void Start() override;

    void HandleRewardedAdLoaded(RewardedAd&, const AdEventArgs&);
    void HandleRewardedAdFailedToLoad(RewardedAd&, const AdError& args);
    void HandleRewardedAdOpening(RewardedAd&, const AdEventArgs&);
    void HandleRewardedAdFailedToShow(RewardedAd&, const AdError& args);
    void HandleRewardedAdClosed(RewardedAd&, const AdEventArgs&);
    void HandleUserEarnedReward(RewardedAd&, const Reward& args);
    void UserChoseToWatchAd();

private:
    std::shared_ptr<RewardedAd> rewardedAd;
};

// An amount in the general numeric format: up to 15 significant digits, no trailing zeros,
// no separator for a whole amount, and the decimal separator of the given locale.
std::string FormatAmount(double amount, const std::locale& locale);
// The player's own locale, or the classic one when the environment names none that exists.
const std::locale& UserLocale();

}  // namespace qm
