#include "flow/LevelShell.h"
#include "levels/registry.h"
#include "flow/SoundCue.h"
#include "platform/Animation.h"
#include "platform/Engine.h"

namespace qm {

// The dog hides behind the plant; the plush toy on the shelf is the wrong choice. The room
// itself does the rest, so the controller is only the shell and its two panels.
class Level1 : public StandardLevel {
public:
    static void Describe(Describer<Level1>& d) { DescribeShell(d, {.dogOnClick = true, .gameOverOnClick = true}); }
};

// A press on the plant that is let go off it is no tap (a drag, a slip), so nothing else answers
// it: the leaves shiver instead. It listens only for the release, so the press and a drag stay
// as they were: a release on the plant is still the plant's tap, and the keys still tap it.
class Level1PlantDrag : public Component, public IPointerUp {
public:
    Ref<GameObject> Plant;

    static void Describe(Describer<Level1PlantDrag>& d) { d.Field("Plant", &Level1PlantDrag::Plant); }
    void OnPointerUp(PointerEventData& eventData) override {
        if (!Plant.Get() || ReleasedOnOwner(eventData.position)) return;
        if (auto* animator = Plant->Get<Animator>()) animator->Play("Shiver");
        PlayCue(Plant.Get());
    }

private:
    // The tap goes to the first element under the finger that takes clicks, as the press did.
    bool ReleasedOnOwner(Vec2 screen) const {
        auto hits = Host().RaycastAll(screen);
        for (GameObject* o = hits.empty() ? nullptr : hits.front(); o; o = o->Parent())
            for (auto& c : o->Components())
                if (dynamic_cast<IPointerClick*>(c.get())) return o == &Owner();
        return false;
    }
};

void RegisterLevel1(Registry& r) {
    r.Add<Level1>("Level1");
    r.Add<Level1PlantDrag>("Level1PlantDrag");
}

}  // namespace qm
