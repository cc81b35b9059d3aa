#pragma once
#include "engine/Component.h"
#include "engine/Registry.h"

namespace qm {

// The stored music switch: 1 (also when absent) plays the music, 0 keeps the game silent.
inline constexpr const char* kBGSoundKey = "BGSound";

// The one music object of the run: the first created keeps playing across scene loads,
// any later one removes itself.
class BGSound : public Component {
public:
    static void Describe(Describer<BGSound>& d);
    static BGSound* Instance() { return instance.Get(); }

    void Awake() override;

private:
    static inline Ref<BGSound> instance;
};

}  // namespace qm
