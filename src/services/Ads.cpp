#include "Ads.h"

#include <cmath>
#include <string_view>

#include "engine/Engine.h"
#include "engine/Ui.h"

namespace qm {

namespace {

// The close control of the house ad; added by the service, so it needs no registration.
class AdCloseControl : public Component, public IPointerClick {
public:
    AdService* service = nullptr;
    void OnPointerClick(PointerEventData&) override {
        if (service) service->CloseByPlayer();
    }
};

const char* StateName(RewardedAd::State s) {
    switch (s) {
        case RewardedAd::State::Unloaded: return "unloaded";
        case RewardedAd::State::Loading: return "loading";
        case RewardedAd::State::Loaded: return "loaded";
        case RewardedAd::State::FailedToLoad: return "failed to load";
        case RewardedAd::State::Showing: return "showing";
        case RewardedAd::State::Shown: return "shown";
    }
    return "";
}

// Why an ad in this state cannot be shown.
std::string CannotShow(RewardedAd::State s) {
    switch (s) {
        case RewardedAd::State::Unloaded: return "The ad has not been loaded.";
        case RewardedAd::State::Loading: return "The ad is still loading.";
        case RewardedAd::State::FailedToLoad: return "The ad failed to load.";
        default: return "The ad has already been shown; load a new one.";
    }
}

}  // namespace

// --- RewardedAd ---

void RewardedAd::LoadAd(const AdRequest&) { service.RequestLoad(*this); }

void RewardedAd::Show() { service.RequestShow(*this); }

// --- AdService ---

AdService::AdService(Engine& engine, nlohmann::json gameConfig) : engine(engine), config(std::move(gameConfig)) {
    if (!config.contains("ads")) return;
    const auto& ads = config["ads"];
    auto warn = [&](const std::string& what) { engine.Logger().Warning("config.json: ads" + what); };
    if (!ads.is_object()) {
        warn(" must be an object; using the defaults");
        return;
    }
    if (ads.contains("latency")) {
        if (ads["latency"].is_number() && ads["latency"].get<double>() >= 0) latency = ads["latency"].get<double>();
        else warn(".latency must be a number of seconds, 0 or more");
    }
    if (ads.contains("fill")) {
        if (ads["fill"].is_boolean()) fill = ads["fill"].get<bool>();
        else warn(".fill must be true or false");
    }
    if (ads.contains("countdown")) {
        if (ads["countdown"].is_number() && ads["countdown"].get<double>() >= 0) countdown = ads["countdown"].get<double>();
        else warn(".countdown must be a number of seconds, 0 or more");
    }
    if (ads.contains("reward")) {
        const auto& r = ads["reward"];
        if (r.is_object() && r.value("type", nlohmann::json()).is_string() && r.value("amount", nlohmann::json()).is_number())
            reward = {r["type"].get<std::string>(), r["amount"].get<double>()};
        else warn(".reward must be {\"type\": text, \"amount\": number}");
    }
}

AdService::~AdService() = default;

void AdService::Initialize(std::function<void(const InitializationStatus&)> onComplete) {
    if (!onComplete) return;
    queue.push_back([this, onComplete = std::move(onComplete)] { Deliver([&] { onComplete(InitializationStatus{}); }); });
}

std::shared_ptr<RewardedAd> AdService::CreateRewardedAd(const std::string& adUnitId) {
    return std::shared_ptr<RewardedAd>(new RewardedAd(*this, adUnitId));
}

std::string AdService::ConfiguredAdUnitId(const std::string& key) const {
    if (!config.contains("ads") || !config["ads"].is_object()) return {};
    auto it = config["ads"].find(key);
    return it != config["ads"].end() && it->is_string() ? it->get<std::string>() : std::string();
}

// The house provider serves its own units only; anything else (a typo, another network's id)
// fails to load and says which id it was.
bool AdService::KnownAdUnit(const std::string& id) const {
    std::string_view prefix = kHouseUnitPrefix;
    return id.size() > prefix.size() && id.starts_with(prefix);
}

void AdService::Deliver(const std::function<void()>& call) { engine.Guard("ad callback", call); }

void AdService::RequestLoad(RewardedAd& ad) {
    if (ad.state == RewardedAd::State::Showing) {
        Post(ad, &RewardedAd::OnAdFailedToLoad, AdError{"The ad is showing; it cannot load now."});
        return;
    }
    ad.state = RewardedAd::State::Loading;
    // The fill and latency in force when the request is made decide its outcome.
    loads.push_back({ad.weak_from_this(), ++ad.loadTicket, engine.Time() + latency, fill});
}

void AdService::FinishLoad(const PendingLoad& load) {
    auto ad = load.ad.lock();
    if (!ad || ad->loadTicket != load.ticket || ad->state != RewardedAd::State::Loading) return;
    if (!KnownAdUnit(ad->adUnitId)) {
        ad->state = RewardedAd::State::FailedToLoad;
        Post(*ad, &RewardedAd::OnAdFailedToLoad, AdError{"Unknown ad unit id '" + ad->adUnitId + "'."});
    } else if (!load.fill) {
        ad->state = RewardedAd::State::FailedToLoad;
        Post(*ad, &RewardedAd::OnAdFailedToLoad, AdError{"No fill: no house ad is available for ad unit '" + ad->adUnitId + "'."});
    } else {
        ad->state = RewardedAd::State::Loaded;
        Post(*ad, &RewardedAd::OnAdLoaded, AdEventArgs{});
    }
}

void AdService::RequestShow(RewardedAd& ad) {
    if (Showing()) {
        Post(ad, &RewardedAd::OnAdFailedToShow, AdError{"Another ad is already showing."});
        return;
    }
    if (ad.state != RewardedAd::State::Loaded) {
        Post(ad, &RewardedAd::OnAdFailedToShow, AdError{CannotShow(ad.state)});
        return;
    }
    const Template* t = engine.LoadTemplate(kOverlayTemplate);
    GameObject* o = t ? engine.Instantiate(*t, &engine.OverlayRoot()) : nullptr;
    GameObject* close = o ? o->FindDescendant("Close") : nullptr;
    if (!close) {
        // An ad the player could not close would lock the game.
        if (o) engine.Destroy(o);
        Post(ad, &RewardedAd::OnAdFailedToShow, AdError{"The house ad cannot be shown: its overlay or close control is missing."});
        return;
    }
    close->Add<AdCloseControl>()->service = this;
    overlay = o;
    closeImage = close->Get<Image>();
    if (GameObject* c = o->FindDescendant("Countdown")) countdownText = c->Get<Text>();
    showing = ad.weak_from_this();
    shownAt = engine.Time();
    ad.state = RewardedAd::State::Showing;
    UpdateOverlay();
    Post(ad, &RewardedAd::OnAdOpening, AdEventArgs{});
}

bool AdService::Showing() const { return !showing.expired() && overlay; }

void AdService::CloseByPlayer() {
    if (Showing()) Close(engine.Time() - shownAt + 1e-9 >= countdown);
}

void AdService::WatchToEnd() {
    if (Showing()) Close(true);
}

void AdService::CloseEarly() {
    if (Showing()) Close(false);
}

void AdService::Close(bool rewarded) {
    auto ad = showing.lock();
    showing.reset();
    RemoveOverlay();
    if (!ad) return;
    ad->state = RewardedAd::State::Shown;
    if (rewarded) Post(*ad, &RewardedAd::OnUserEarnedReward, reward);
    Post(*ad, &RewardedAd::OnAdClosed, AdEventArgs{});
}

void AdService::RemoveOverlay() {
    if (GameObject* o = overlay.Get()) engine.Destroy(o);
    overlay.Reset();
    countdownText.Reset();
    closeImage.Reset();
}

void AdService::UpdateOverlay() {
    if (showing.expired()) {
        // Its owner let go of it (the level ended): nobody is left to tell, the overlay just goes.
        if (overlay) RemoveOverlay();
        return;
    }
    if (!overlay) {
        // Something else took the overlay down: the ad counts as closed, without a reward.
        Close(false);
        return;
    }
    double remaining = countdown - (engine.Time() - shownAt);
    int seconds = static_cast<int>(std::ceil(remaining - 1e-9));
    if (Text* t = countdownText.Get())
        t->text = seconds > 0 ? "Reward in " + std::to_string(seconds) + " s" : "Reward unlocked! Close the ad to claim it.";
    // Closing early forfeits the reward, so the control looks faded until then.
    if (Image* i = closeImage.Get()) i->SetAlpha(seconds > 0 ? 0.75f : 1.f);
}

void AdService::BeginFrame() {
    // Swapped with a list kept for the purpose, so a pending load costs no allocation a frame.
    std::vector<PendingLoad>& due = loadsDue;
    due.swap(loads);
    loads.clear();
    for (auto& l : due) {
        if (engine.Time() + 1e-9 >= l.due) FinishLoad(l);
        else loads.push_back(l);
    }
    due.clear();
    if (!showing.expired() || overlay) UpdateOverlay();
    // Callbacks queued while these run wait for the next frame.
    auto batch = std::move(queue);
    queue.clear();
    for (auto& call : batch) call();
}

namespace detail {
FieldValue FieldCodec<std::shared_ptr<RewardedAd>>::Show(const std::shared_ptr<RewardedAd>& ad) {
    if (!ad) return std::string("none");  // as an empty object field reads
    return ad->AdUnitId() + " (" + StateName(ad->CurrentState()) + ")";
}
}  // namespace detail

}  // namespace qm
