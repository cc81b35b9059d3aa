/*
 * Plays an animator's named states by writing keyed values straight into its owner and the owner's
 * descendants. Play picks a state and applies it at once; AdvanceAnimation then moves the clock
 * and applies again, until a state that does not loop reaches its end. Apply samples the current
 * state's tracks at that clock. The states come from JSON through the codec at the end, which
 * refuses bad durations, property names and keys while loading.
 */
#include "Animation.h"

#include <algorithm>
#include <cmath>

#include "Engine.h"
#include "Ui.h"

namespace qm {

void Animator::Describe(Describer<Animator>& d) {
    d.Field("states", &Animator::states).Field("defaultState", &Animator::defaultState)
     .Handler("Play", &Animator::PlayState);
}

void Animator::Play(const std::string& state, int /*layer*/, float normalizedTime) {
    // The request is recorded before the lookup, so a name with no state still counts in
    // PlayCount, while the state already running carries on.
    lastRequested = state;
    ++playCounts[state];
    auto it = states.find(state);
    if (it == states.end()) {
        Logger().Debug("animator on '" + Owner().Name() + "' has no state '" + state + "'");
        return;
    }
    current = state;
    // A start of 0.5 in a 0.8 second state sets the clock to 0.4; applying below shows that pose
    // without waiting for the next advance.
    time = normalizedTime * it->second.duration;
    playFrame = Host().FrameCount();
    finished = false;
    Apply();
}

void Animator::PlayIfNotPlaying(const std::string& state, int layer) {
    // The request still counts although the clock is left alone. A finished state does not match
    // here and starts over.
    if (current == state && !finished) {
        lastRequested = state;
        ++playCounts[state];
        return;
    }
    Play(state, layer, 0);
}

int Animator::PlayCount(const std::string& state) const {
    auto it = playCounts.find(state);
    return it == playCounts.end() ? 0 : it->second;
}

float Animator::NormalizedTime() const {
    auto it = states.find(current);
    if (it == states.end() || it->second.duration <= 0) return 0;
    return static_cast<float>(time / it->second.duration);
}

void Animator::OnEnable() {
    // The current state outlives a disable, so the default starts only while no state has been
    // entered.
    if (!defaultState.empty() && current.empty()) Play(defaultState);
}

void Animator::AdvanceAnimation(double dt) {
    // The frame that called Play is skipped, so the first pose is not a frame's duration late.
    if (current.empty() || finished || Host().FrameCount() == playFrame) return;
    auto& st = states[current];
    time += dt;
    if (time >= st.duration) {
        // Wrapping keeps the overshoot: 0.6 in a looping 0.5 second state becomes 0.1, so the loop
        // does not drift.
        if (st.loop && st.duration > 0) time = std::fmod(time, st.duration);
        else { time = st.duration; finished = true; }
    }
    Apply();
}

namespace {
// A track's value at a time; no property reads more than two numbers, and a frame's sampling
// allocates nothing.
struct Sampled {
    float v[2] = {0, 0};
    size_t size = 0;
    float operator[](size_t i) const { return v[i]; }
    bool empty() const { return size == 0; }
};

Sampled Values(const std::vector<float>& key) {
    Sampled out;
    // Element 0 is the key's time, so the values begin at 1.
    for (size_t c = 1; c < key.size() && out.size < 2; ++c) out.v[out.size++] = key[c];
    return out;
}

Sampled Sample(const AnimationTrack& tr, double t, bool step) {
    const auto& k = tr.keys;
    if (k.empty()) return {};
    // Times up to the first key hold its value, as times past the last key hold the last one's.
    if (t <= k.front()[0]) return Values(k.front());
    for (size_t i = 1; i < k.size(); ++i) {
        if (t < k[i][0]) {
            if (step) return Values(k[i - 1]);
            // Between keys [0, 10] and [2, 20], time 0.5 gives u = 0.25 and the value 12.5;
            // stepping would give 10.
            float u = static_cast<float>((t - k[i - 1][0]) / std::max(1e-6f, k[i][0] - k[i - 1][0]));
            Sampled v;
            for (size_t c = 1; c < k[i].size() && c < k[i - 1].size() && v.size < 2; ++c)
                v.v[v.size++] = k[i - 1][c] + (k[i][c] - k[i - 1][c]) * u;
            return v;
        }
    }
    return Values(k.back());
}

}  // namespace

void Animator::Apply() {
    auto& st = states[current];
    // Key times are floats, a little off the double clock: a state that has ended takes the keys
    // placed on its end too (0.6f is a little over 0.6).
    const double t = finished ? st.duration + 1e-5 : time;
    for (auto& tr : st.tracks) {
        GameObject* target = tr.path.empty() ? &Owner() : Owner().FindPath(tr.path);
        // A path that finds no object skips its track; the others still apply.
        if (!target) continue;
        auto v = Sample(tr, t, tr.property == "active");
        if (v.empty()) continue;
        if (tr.property == "pos" && v.size >= 2) target->SetAnchoredPosition({v[0], v[1]});
        else if (tr.property == "scale" && v.size >= 2) target->SetLocalScale({v[0], v[1], 1});
        else if (tr.property == "rotation") target->rect.localRotation = v[0];
        else if (tr.property == "alpha") {
            if (auto* g = target->Get<Graphic>()) g->SetAlpha(v[0]);
        } else if (tr.property == "active") target->SetActive(v[0] >= 0.5f);
    }
}

namespace detail {

void FieldCodec<std::map<std::string, AnimationState>>::Read(std::map<std::string, AnimationState>& v,
                                                             const nlohmann::json& j, RefResolver&) {
    if (!j.is_object()) throw FieldError("expected {state name: {duration, loop, tracks}}");
    v.clear();
    for (auto& [name, sj] : j.items()) {
        AnimationState st;
        if (!sj.is_object()) throw FieldError("state '" + name + "' must be an object");
        // Without a duration the state keeps the default of one second.
        if (sj.contains("duration")) {
            if (!sj["duration"].is_number() || sj["duration"].get<double>() <= 0)
                throw FieldError("state '" + name + "': duration must be a positive number");
            st.duration = sj["duration"].get<double>();
        }
        st.loop = sj.value("loop", false);
        static const char* props[] = {"pos", "scale", "rotation", "alpha", "active"};
        for (auto& tj : sj.value("tracks", nlohmann::json::array())) {
            AnimationTrack tr;
            tr.path = tj.value("path", std::string());
            tr.property = tj.value("prop", std::string());
            if (std::none_of(std::begin(props), std::end(props), [&](const char* p) { return tr.property == p; }))
                throw FieldError("state '" + name + "': unknown property '" + tr.property + "'");
            for (auto& kj : tj.value("keys", nlohmann::json::array())) {
                if (!kj.is_array() || kj.size() < 2) throw FieldError("state '" + name + "': a key is [time, value...]");
                std::vector<float> key;
                for (auto& x : kj) {
                    if (!x.is_number()) throw FieldError("state '" + name + "': key values are numbers");
                    key.push_back(ReadFloat(x));
                }
                tr.keys.push_back(std::move(key));
            }
            st.tracks.push_back(std::move(tr));
        }
        // Stored only once fully read, so an error leaves the states before it in the map.
        v[name] = std::move(st);
    }
}

}  // namespace detail
}  // namespace qm
