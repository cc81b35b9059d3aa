#include "flow/LevelShell.h"
#include "levels/registry.h"
#include "flow/SoundCue.h"
#include "platform/Animation.h"

namespace qm {

// The dog hides behind the plant; the plush toy on the shelf is the wrong choice. The room
// itself does the rest, so the controller is only the shell and its two panels.
class Level1 : public StandardLevel {
public:
    static void Describe(Describer<Level1>& d) { DescribeShell(d, {.dogOnClick = true, .gameOverOnClick = true}); }
};

// A drag that starts on the plant and ends off it is no tap, so nothing else answers it: the
// leaves shiver instead. Sits on the element the press lands on, so the press and the drag
// stay with the same object and a drag released on the plant still counts as its tap; that
// tap has just set the plant moving, so the shiver stays out of its way.
class Level1PlantDrag : public Component, public IBeginDrag, public IDrag, public IEndDrag {
public:
    Ref<GameObject> Plant;

    static void Describe(Describer<Level1PlantDrag>& d) { d.Field("Plant", &Level1PlantDrag::Plant); }
    void OnBeginDrag(PointerEventData&) override {}
    void OnDrag(PointerEventData&) override {}
    void OnEndDrag(PointerEventData&) override {
        if (!Plant.Get()) return;
        auto* animator = Plant->Get<Animator>();
        if (!animator || (animator->Playing() && animator->Current() == "PlantMove")) return;
        animator->Play("Shiver");
        PlayCue(Plant.Get());
    }
};

void RegisterLevel1(Registry& r) {
    r.Add<Level1>("Level1");
    r.Add<Level1PlantDrag>("Level1PlantDrag");
}

}  // namespace qm
