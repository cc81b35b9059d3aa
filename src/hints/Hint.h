#pragma once
#include <memory>
#include <string>

#include "services/Ads.h"
#include "engine/Component.h"
#include "engine/Registry.h"
#include "engine/Ui.h"
#include "hints/HintTable.h"

namespace qm {

// The level's hint: a hint menu with one or two rewarded-ad buttons, and a hint panel that
// shows the level's text once the reward of slot 1 has been earned.
class Hint : public Component {
public:
    Ref<GameObject> GameObjectHintMenu;
    Ref<GameObject> GameObjectButtonHint1;
    Ref<GameObject> GameObjectButtonHint2;
    Ref<GameObject> GameObjectButtonHint1Loading;
    Ref<GameObject> GameObjectButtonHint2Loading;
    Ref<GameObject> GameObjectHint;
    Ref<GameObject> Black;
    Ref<Text> TextHint;
    int i = 0;  // the slot whose reward was earned last; it selects the text

    static constexpr const char* kDefaultText = "Sorry, there is no hint for this level.";

    static void Describe(Describer<Hint>& d);

    void Start() override;

    void CreateAndLoadRewardedAd() { CreateAndLoad(1); }
    void CreateAndLoadRewardedAd2() { CreateAndLoad(2); }

    void HandleRewardedAdLoaded(RewardedAd&, const AdEventArgs&) { ShowReady(1); }
    void HandleRewardedAdLoaded2(RewardedAd&, const AdEventArgs&) { ShowReady(2); }
    void HandleRewardedAdFailedToLoad(RewardedAd&, const AdError&) {}
    void HandleRewardedAdOpening(RewardedAd&, const AdEventArgs&) {}
    void HandleRewardedAdFailedToShow(RewardedAd&, const AdError&) {}
    // Whichever slot closed, slot 1 gets a fresh ad.
    void HandleRewardedAdClosed(RewardedAd&, const AdEventArgs&) { CreateAndLoadRewardedAd(); }
    void HandleUserEarnedReward(RewardedAd&, const Reward&) { Rewarded(1); }
    void HandleUserEarnedReward2(RewardedAd&, const Reward&) { Rewarded(2); }

    void UserChoseToWatchAd1() { Watch(1); }
    void UserChoseToWatchAd2() { Watch(2); }
    void OpenHintMenu();
    void CloseHintMenu();
    void OpenHint();
    void CloseHint();

    const std::shared_ptr<RewardedAd>& Ad(int slot) const { return slot == 1 ? rewardedAd : rewardedAd2; }

private:
    // What tells slot 1 from slot 2.
    struct Slot {
        std::shared_ptr<RewardedAd>& ad;
        Ref<GameObject>& button;
        Ref<GameObject>& loading;
        void (Hint::*loaded)(RewardedAd&, const AdEventArgs&);
        void (Hint::*earned)(RewardedAd&, const Reward&);
    };
    Slot SlotOf(int slot);

    void CreateAndLoad(int slot);
    void ShowReady(int slot);
    void Rewarded(int slot);
    void Watch(int slot);

    std::shared_ptr<RewardedAd> rewardedAd;
    std::shared_ptr<RewardedAd> rewardedAd2;
    HintTable hints;  // read when the level starts
};

}  // namespace qm
