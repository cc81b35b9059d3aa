/*
 * Plays a component's clip through the host's audio device, provided the stored music switch reads
 * 1, which is also its value when absent.
 */
#include "flow/SoundCue.h"

#include "flow/BGSound.h"
#include "engine/Audio.h"
#include "engine/Engine.h"
#include "services/Settings.h"

namespace qm {

void SoundCue::Describe(Describer<SoundCue>& d) {
    d.Field("Clip", &SoundCue::Clip).Field("Volume", &SoundCue::Volume).Private("plays", &SoundCue::plays);
    d.Handler("Play", &SoundCue::Play);
}

void SoundCue::Play() {
    if (Service<Settings>().GetInt(kBGSoundKey, 1) != 1) return;
    // Counted before the device check, so it rises even where there is no audio device.
    ++plays;
    if (auto* device = Host().Audio()) device->PlayEffect(Clip, Volume);
}

void PlayCue(GameObject* object) {
    if (!object) return;
    if (auto* cue = object->Get<SoundCue>()) cue->Play();
}

}  // namespace qm
