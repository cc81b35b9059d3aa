#include "flow/BGSound.h"

#include "platform/Audio.h"
#include "platform/Settings.h"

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
        if (Prefs().GetInt(kBGSoundKey, 1) == 1) source->Play();
        else source->Pause();
    }
    DontDestroyOnLoad(&Owner());
}

}  // namespace qm
