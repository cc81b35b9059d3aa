#include "flow/BGSound.h"

#include "engine/Audio.h"
#include "services/Settings.h"

namespace qm {

void BGSound::Describe(Describer<BGSound>& d) { d.Static("instance", &instance, false); }

void BGSound::Awake() {
    // A destroyed music object reads as empty, so a fresh one after a restart takes over.
    if (instance && instance.Get() != this) {
        Destroy(&Owner());
        return;
    }
    instance = this;
    if (auto* source = Owner().Get<AudioSource>()) {
        if (Service<Settings>().GetInt(kBGSoundKey, 1) == 1) source->Play();
        else source->Pause();
    }
    DontDestroyOnLoad(&Owner());
}

}  // namespace qm
