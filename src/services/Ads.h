#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/EngineService.h"
#include "engine/Object.h"
#include "engine/Registry.h"

namespace qm {

class AdService;
class Engine;
class GameObject;
class Image;
class Text;
class RewardedAd;

// Payloads of the ad callbacks.
struct AdEventArgs {};
struct AdError {
    std::string message;
};
struct Reward {
    std::string type;
    double amount = 0;
};
struct InitializationStatus {
    bool ready = true;
};

// A default request; the house provider takes no options.
class AdRequest {
public:
    class Builder {
    public:
        AdRequest Build() const { return {}; }
    };
};

// One callback of an ad: handlers run in subscription order, with the ad as sender.
template <class Args>
class AdEvent {
public:
    using Handler = std::function<void(RewardedAd& sender, const Args& args)>;
    void Subscribe(Handler handler) { handlers.push_back(std::move(handler)); }

private:
    friend class AdService;
    std::vector<Handler> handlers;
};

// A handler that calls a component's method only while the component lives: a callback that
// outlives its receiver ends at the empty reference, like any other handler.
template <class C, class Args>
typename AdEvent<Args>::Handler AdHandler(C* receiver, void (C::*method)(RewardedAd&, const Args&)) {
    Ref<C> ref(receiver);
    return [ref, method](RewardedAd& sender, const Args& args) { ((*ref).*method)(sender, args); };
}

// A rewarded ad, owned by whoever created it. Releasing the last handle withdraws it: its
// pending load and its queued callbacks are dropped. The service must outlive its ads.
class RewardedAd : public std::enable_shared_from_this<RewardedAd> {
public:
    enum class State { Unloaded, Loading, Loaded, FailedToLoad, Showing, Shown };

    AdEvent<AdEventArgs> OnAdLoaded;
    AdEvent<AdError> OnAdFailedToLoad;
    AdEvent<AdEventArgs> OnAdOpening;
    AdEvent<AdError> OnAdFailedToShow;
    AdEvent<Reward> OnUserEarnedReward;
    AdEvent<AdEventArgs> OnAdClosed;

    RewardedAd(const RewardedAd&) = delete;

    const std::string& AdUnitId() const { return adUnitId; }
    State CurrentState() const { return state; }
    // The outcome arrives only through OnAdLoaded or OnAdFailedToLoad, at a later frame.
    void LoadAd(const AdRequest& request);
    bool IsLoaded() const { return state == State::Loaded; }
    // Plays the ad over the game; an ad plays once, so it is no longer loaded afterwards.
    void Show();

private:
    friend class AdService;
    RewardedAd(AdService& service, std::string adUnitId) : service(service), adUnitId(std::move(adUnitId)) {}
    AdService& service;
    std::string adUnitId;
    State state = State::Unloaded;
    uint64_t loadTicket = 0;  // a newer load supersedes an older one
};

// The rewarded-ad SDK, served by a local provider of house ads (no network). Loads finish
// after a latency with a fill, both from config.json ("ads") and adjustable from then on;
// showing clones a full-screen ad into the engine's overlay with a countdown of game time and
// a close control. Every callback is queued and delivered at the start of a later frame,
// never inside the call that caused it.
class AdService : public EngineService {
public:
    // config: the game's config.json; its "ads" section, where there is one, sets the stand-in.
    AdService(Engine& engine, nlohmann::json config);
    ~AdService() override;
    AdService(const AdService&) = delete;

    void Initialize(std::function<void(const InitializationStatus&)> onComplete);
    std::shared_ptr<RewardedAd> CreateRewardedAd(const std::string& adUnitId);
    // A string of the "ads" section of config.json; empty when it is missing.
    std::string ConfiguredAdUnitId(const std::string& key) const;

    // The engine calls this at the start of every frame.
    void BeginFrame() override;

    // For the play-script driver and tests.
    void SetFill(bool fill) { this->fill = fill; }
    void SetLatency(double seconds) { latency = seconds > 0 ? seconds : 0; }
    double Latency() const { return latency; }
    bool Showing() const;
    void WatchToEnd();  // the showing ad plays to its end and is closed: reward, then closed
    void CloseEarly();  // the showing ad is closed at once, without a reward

    // The player's tap on the ad's close control: rewarded once the countdown is over.
    void CloseByPlayer();

    static constexpr const char* kOverlayTemplate = "Prefabs/System/AdOverlay";
    static constexpr const char* kHouseUnitPrefix = "quillmoor-house/";

private:
    friend class RewardedAd;
    struct PendingLoad {
        std::weak_ptr<RewardedAd> ad;
        uint64_t ticket;
        double due;
        bool fill;
    };

    void RequestLoad(RewardedAd& ad);
    void RequestShow(RewardedAd& ad);
    void FinishLoad(const PendingLoad& load);
    void Close(bool rewarded);
    void UpdateOverlay();
    void RemoveOverlay();
    bool KnownAdUnit(const std::string& id) const;

    // Queues one callback of an ad for the next delivery; dropped if the ad is released first.
    template <class Args>
    void Post(RewardedAd& ad, AdEvent<Args> RewardedAd::*event, Args args) {
        std::weak_ptr<RewardedAd> weak = ad.weak_from_this();
        queue.push_back([this, weak, event, args = std::move(args)] {
            auto strong = weak.lock();  // held, so a handler may release its own ad
            if (!strong) return;
            auto handlers = ((*strong).*event).handlers;  // a handler may subscribe more
            for (auto& h : handlers) Deliver([&] { h(*strong, args); });
        });
    }
    // Each handler is guarded on its own: one that ends early does not stop the next.
    void Deliver(const std::function<void()>& call);

    Engine& engine;
    nlohmann::json config;
    bool fill = true;
    double latency = 0.5;
    double countdown = 5;
    Reward reward{"hint", 1};

    // Only weak pointers: an ad belongs to its creator.
    std::vector<PendingLoad> loads, loadsDue;
    std::vector<std::function<void()>> queue;

    // The ad on screen, if any.
    std::weak_ptr<RewardedAd> showing;
    Ref<GameObject> overlay;
    Ref<Text> countdownText;
    Ref<Image> closeImage;
    double shownAt = 0;
};

namespace detail {
// Ad handles show to the driver as their unit id and state, `none` when empty; scene data
// cannot set them.
template <>
struct FieldCodec<std::shared_ptr<RewardedAd>> {
    static FieldValue Show(const std::shared_ptr<RewardedAd>& ad);
    static void Read(std::shared_ptr<RewardedAd>&, const nlohmann::json&, RefResolver&) {
        throw FieldError("an ad handle cannot be set from scene data");
    }
};
}  // namespace detail

}  // namespace qm
