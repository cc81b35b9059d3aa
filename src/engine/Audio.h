#pragma once
#include <string>

#include "Component.h"
#include "Registry.h"

namespace qm {

class AudioSource;

// What actually makes sound; the engine runs silent without one.
struct AudioDevice {
    virtual void Play(AudioSource& source) = 0;   // start or resume
    virtual void Pause(AudioSource& source) = 0;
    virtual void Stop(AudioSource& source) = 0;
    // A short clip played once beside the music, never instead of it.
    virtual void PlayEffect(const std::string& clip, float volume) { (void)clip, (void)volume; }
    virtual ~AudioDevice() = default;
};

enum class AudioState { Stopped, Playing, Paused };

// Keeps its playing / paused state whether or not a device exists, so it can be checked headless.
class AudioSource : public Component {
public:
    std::string clip;  // path under assets/audio
    bool loop = true;
    float volume = 1;
    bool playOnAwake = false;

    static void Describe(Describer<AudioSource>& d);

    void Play();
    void Pause();
    void Stop();
    AudioState State() const { return state; }
    bool IsPlaying() const { return state == AudioState::Playing; }

    void Awake() override;
    void OnDestroy() override;

private:
    AudioState state = AudioState::Stopped;
};

}  // namespace qm
