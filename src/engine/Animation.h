#pragma once
#include <map>
#include <string>
#include <vector>

#include "Component.h"
#include "Registry.h"

namespace qm {

// One keyframed property of the animator's object or of a descendant.
struct AnimationTrack {
    std::string path;      // child path from the animator's object; empty for itself
    std::string property;  // pos | scale | rotation | alpha | active
    std::vector<std::vector<float>> keys;  // [time, value...], times in seconds, ascending
};

struct AnimationState {
    double duration = 1;
    bool loop = false;
    std::vector<AnimationTrack> tracks;
};

// Plays named states authored in scene data.
class Animator : public Component {
public:
    std::map<std::string, AnimationState> states;
    std::string defaultState;  // played whenever the object becomes active, if set

    static void Describe(Describer<Animator>& d);

    // From normalizedTime; a state that is playing restarts.
    void Play(const std::string& state, int layer = -1, float normalizedTime = 0);
    // Leaves a state that is already playing running where it is.
    void PlayIfNotPlaying(const std::string& state, int layer = -1);
    void PlayState(const std::string& state) { Play(state); }  // for buttons

    const std::string& Current() const { return current; }
    const std::string& LastRequested() const { return lastRequested; }
    int PlayCount(const std::string& state) const;
    float NormalizedTime() const;
    bool Playing() const { return !current.empty() && !finished; }

    void OnEnable() override;
    void AdvanceAnimation(double dt) override;

private:
    void Apply();
    std::string current, lastRequested;
    std::map<std::string, int> playCounts;
    double time = 0;
    long long playFrame = -1;  // the frame a state was played in counts as its time zero
    bool finished = false;
};

namespace detail {
template <>
struct FieldCodec<std::map<std::string, AnimationState>> {
    static FieldValue Show(const std::map<std::string, AnimationState>&) { return {}; }
    static void Read(std::map<std::string, AnimationState>& v, const nlohmann::json& j, RefResolver&);
};
}  // namespace detail

}  // namespace qm
