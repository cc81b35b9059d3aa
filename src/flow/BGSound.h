#pragma once
#include "platform/Component.h"
#include "platform/Registry.h"

namespace qm {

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
