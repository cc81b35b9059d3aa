#include "hints/Hint.h"

#include <map>
#include <set>

#include "engine/Engine.h"
#include "services/Ads.h"

namespace qm {

namespace {

const std::map<std::string, std::string>& HintTexts() {
    static const std::map<std::string, std::string> texts = {
        {"Level1", "Let\u2019s look behind the plant."},
        {"Level2", "There is something on the table."},
        {"Level3", "What's the color of the sky?"},
        {"Level4", "The dog is sleeping behind the sofa."},
        {"Level5", "Is there something behind the bookshelf?"},
        {"Level6", "Is there something inside the box?"},
        {"Level7", "Let's find something to block the holes."},
        {"Level8", "Why there is a flower in the room?"},
        {"Level9", "Try to clean your dog ..."},
        {"Level10", "Dog likes to play with ball."},
        {"Level11", "Let's try to find the dog under the rock."},
        {"Level12", "The weather is too hot."},
        {"Level13", "Can you see your dog from the window?"},
        {"Level14", "Can you identify which one is your dog?"},
        {"Level15", "Let's open the freezer."},
        {"Level16", "Green pillow? Red pillow? Yellow pillow?"},
        {"Level17", "Your dog is playing outside."},
        {"Level18", "The dogs are heavy."},
        {"Level19", "Just watch out for your dog."},
        {"Level20", "Is there a key hidden somewhere?"},
    };
    return texts;
}

}  // namespace

std::optional<std::string> Hint::HintText(const std::string& sceneName) {
    auto it = HintTexts().find(sceneName);
    if (it == HintTexts().end()) return std::nullopt;
    return it->second;
}

bool Hint::HasSecondSlot(const std::string& sceneName) {
    static const std::set<std::string> levels = {"Level3", "Level13", "Level17", "Level18", "Level20"};
    return levels.contains(sceneName);
}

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
    GameObjectButtonHint1Loading->SetActive(false);
    GameObjectButtonHint1->SetActive(false);
    GameObjectButtonHint2Loading->SetActive(false);
    GameObjectButtonHint2->SetActive(false);
    std::string scene = ActiveSceneName();
    if (!HintText(scene)) return;  // only the twenty levels request ads
    CreateAndLoadRewardedAd();
    if (HasSecondSlot(scene)) CreateAndLoadRewardedAd2();
}

Hint::Slot Hint::SlotOf(int slot) {
    if (slot == 1)
        return {rewardedAd, GameObjectButtonHint1, GameObjectButtonHint1Loading, &Hint::HandleRewardedAdLoaded,
                &Hint::HandleUserEarnedReward};
    return {rewardedAd2, GameObjectButtonHint2, GameObjectButtonHint2Loading, &Hint::HandleRewardedAdLoaded2,
            &Hint::HandleUserEarnedReward2};
}

void Hint::CreateAndLoad(int slot) {
    Slot s = SlotOf(slot);
    s.loading->SetActive(true);
    s.button->SetActive(false);
    AdService& ads = Host().Service<AdService>();
    // Replacing the handle releases the previous ad; its late callbacks never arrive.
    s.ad = ads.CreateRewardedAd(ads.ConfiguredAdUnitId("rewardedAdUnitId"));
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
    i = slot;
    OpenHint();
}

void Hint::Watch(int slot) {
    Slot s = SlotOf(slot);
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
    TextHint->text = kDefaultText;
    if (i == 1)
        if (auto text = HintText(ActiveSceneName())) TextHint->text = *text;
    Black->SetActive(true);
    GameObjectHint->SetActive(true);
}

void Hint::CloseHint() {
    Black->SetActive(false);
    GameObjectHint->SetActive(false);
}

}  // namespace qm
