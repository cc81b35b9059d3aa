/*
 * Runs two rewarded-ad slots whose rewards open the hint panel. Start hides both slots, reads the
 * hint table and requests ads only when the active scene is listed there. SlotOf maps a slot
 * number to its ad, button, loading mark and handlers, so loading and showing are written once for
 * both. CreateAndLoad puts a slot into its loading state, ShowReady swaps the mark for the button,
 * and Rewarded records the slot in i, by which OpenHint picks the text.
 */
#include "hints/Hint.h"

#include "engine/Engine.h"
#include "services/Ads.h"

namespace qm {

void Hint::Describe(Describer<Hint>& d) {
    d.Field("GameObjectHintMenu", &Hint::GameObjectHintMenu)
     .Private("rewardedAd", &Hint::rewardedAd)
     .Private("rewardedAd2", &Hint::rewardedAd2)
     .Field("GameObjectButtonHint1", &Hint::GameObjectButtonHint1)
     .Field("GameObjectButtonHint2", &Hint::GameObjectButtonHint2)
     .Field("GameObjectButtonHint1Loading", &Hint::GameObjectButtonHint1Loading)
     .Field("GameObjectButtonHint2Loading", &Hint::GameObjectButtonHint2Loading)
     .Field("GameObjectHint", &Hint::GameObjectHint)
     .Field("Black", &Hint::Black)
     .Field("TextHint", &Hint::TextHint)
     .Field("i", &Hint::i);
    d.Handler("CreateAndLoadRewardedAd", &Hint::CreateAndLoadRewardedAd)
     .Handler("CreateAndLoadRewardedAd2", &Hint::CreateAndLoadRewardedAd2)
     .Handler("UserChoseToWatchAd1", &Hint::UserChoseToWatchAd1)
     .Handler("UserChoseToWatchAd2", &Hint::UserChoseToWatchAd2)
     .Handler("OpenHintMenu", &Hint::OpenHintMenu)
     .Handler("CloseHintMenu", &Hint::CloseHintMenu)
     .Handler("OpenHint", &Hint::OpenHint)
     .Handler("CloseHint", &Hint::CloseHint);
}

void Hint::Start() {
    Host().Service<AdService>().Initialize([](const InitializationStatus&) {});
    // All four are hidden first, so a room without a table entry, or one that leaves the second
    // slot unused, shows neither mark nor button for it.
    GameObjectButtonHint1Loading->SetActive(false);
    GameObjectButtonHint1->SetActive(false);
    GameObjectButtonHint2Loading->SetActive(false);
    GameObjectButtonHint2->SetActive(false);
    // The table is kept in a member because OpenHint looks the room up again later.
    hints = HintTable::Read(Host().Config().assetsDir, Logger());
    const RoomHint* room = hints.Find(ActiveSceneName());
    if (!room) return;  // only the rooms of the hint table request ads
    CreateAndLoadRewardedAd();
    if (room->secondAdSlot) CreateAndLoadRewardedAd2();
}

Hint::Slot Hint::SlotOf(int slot) {
    // Any number other than 1 selects the second slot.
    if (slot == 1)
        return {rewardedAd, GameObjectButtonHint1, GameObjectButtonHint1Loading, &Hint::HandleRewardedAdLoaded,
                &Hint::HandleUserEarnedReward};
    return {rewardedAd2, GameObjectButtonHint2, GameObjectButtonHint2Loading, &Hint::HandleRewardedAdLoaded2,
            &Hint::HandleUserEarnedReward2};
}

void Hint::CreateAndLoad(int slot) {
    Slot s = SlotOf(slot);
    // Back to the loading state first, so the button is not on offer while its ad is being
    // replaced.
    s.loading->SetActive(true);
    s.button->SetActive(false);
    AdService& ads = Host().Service<AdService>();
    // Replacing the handle releases the previous ad; its late callbacks never arrive.
    s.ad = ads.CreateRewardedAd(ads.ConfiguredAdUnitId("rewardedAdUnitId"));
    // The handlers are attached before LoadAd, so even an immediate answer finds them. Only the
    // loaded and earned handlers differ between the slots.
    s.ad->OnAdLoaded.Subscribe(AdHandler(this, s.loaded));
    s.ad->OnAdFailedToLoad.Subscribe(AdHandler(this, &Hint::HandleRewardedAdFailedToLoad));
    s.ad->OnAdOpening.Subscribe(AdHandler(this, &Hint::HandleRewardedAdOpening));
    s.ad->OnAdFailedToShow.Subscribe(AdHandler(this, &Hint::HandleRewardedAdFailedToShow));
    s.ad->OnUserEarnedReward.Subscribe(AdHandler(this, s.earned));
    s.ad->OnAdClosed.Subscribe(AdHandler(this, &Hint::HandleRewardedAdClosed));
    s.ad->LoadAd(AdRequest::Builder().Build());
}

void Hint::ShowReady(int slot) {
    Slot s = SlotOf(slot);
    s.loading->SetActive(false);
    s.button->SetActive(true);
}

void Hint::Rewarded(int slot) {
    GameObjectHintMenu->SetActive(false);
    // Set before OpenHint, which reads i to choose the text.
    i = slot;
    OpenHint();
}

void Hint::Watch(int slot) {
    Slot s = SlotOf(slot);
    // The handle is empty in a room that requested no ad for this slot, and an ad still loading is
    // not shown; either way the click does nothing.
    if (s.ad && s.ad->IsLoaded()) s.ad->Show();
}

void Hint::OpenHintMenu() {
    Black->SetActive(true);
    GameObjectHintMenu->SetActive(true);
}

void Hint::CloseHintMenu() {
    Black->SetActive(false);
    GameObjectHintMenu->SetActive(false);
}

void Hint::OpenHint() {
    // The default goes in first and stays unless i is 1 and the room is in the table: after a
    // reward from slot 2, i is 2 and the lookup is skipped.
    TextHint->text = kDefaultText;
    if (i == 1)
        if (const RoomHint* room = hints.Find(ActiveSceneName())) TextHint->text = room->text;
    Black->SetActive(true);
    GameObjectHint->SetActive(true);
}

void Hint::CloseHint() {
    Black->SetActive(false);
    GameObjectHint->SetActive(false);
}

}  // namespace qm
