/*
 * Tracks whether a source is playing, paused or stopped and passes each change to the host's audio
 * device if there is one, setting the state first so that it reads the same without a device.
 */
#include "Audio.h"

#include "Engine.h"

namespace qm {

void AudioSource::Describe(Describer<AudioSource>& d) {
    d.Field("clip", &AudioSource::clip).Field("loop", &AudioSource::loop)
     .Field("volume", &AudioSource::volume).Field("playOnAwake", &AudioSource::playOnAwake);
}

void AudioSource::Play() {
    state = AudioState::Playing;
    if (auto* dev = Host().Audio()) dev->Play(*this);
}

void AudioSource::Pause() {
    if (state != AudioState::Playing) {
        state = AudioState::Paused;  // paused before it ever played: stays silent
        return;
    }
    state = AudioState::Paused;
    if (auto* dev = Host().Audio()) dev->Pause(*this);
}

void AudioSource::Stop() {
    state = AudioState::Stopped;
    if (auto* dev = Host().Audio()) dev->Stop(*this);
}

void AudioSource::Awake() {
    if (playOnAwake) Play();
}

// A paused source is stopped too, so the device hears of it before the component goes.
void AudioSource::OnDestroy() {
    if (state != AudioState::Stopped) Stop();
}

}  // namespace qm
