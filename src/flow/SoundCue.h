#pragma once
#include <string>

#include "engine/Component.h"
#include "engine/Registry.h"

namespace qm {

// A short sound a room plays beside its rules (a knock, a bark, a creak), bound to a button as
// `SoundCue.Play` or called by a room's own feedback component. It follows the music switch:
// with the music off the room stays silent.
class SoundCue : public Component {
public:
    std::string Clip;  // under assets/audio, e.g. "sfx/knock.ogg"
    float Volume = 0.8f;

    static void Describe(Describer<SoundCue>& d);

    void Play();
    // How often this cue was asked to sound with the switch on (for tests; headless is silent).
    int Plays() const { return plays; }

private:
    int plays = 0;
};

// Plays the cue on `object`, if it has one: for feedback components that own a sound.
void PlayCue(GameObject* object);

}  // namespace qm
