#include "flow/LevelShell.h"
#include "levels/registry.h"
#include "engine/Ui.h"

namespace qm {

// The bathroom: the player's dog sits under a crust of mud that rubbing washes off. The
// spotted dog in the tub is clean, and not the player's: the wrong choice.
class Level9 : public StandardLevel {
public:
    static void Describe(Describer<Level9>& d) { DescribeShell(d, {.dogOnClick = true, .gameOverOnClick = true}); }
};

// The mud: every drag move on it counts, in one drag or many; the 101st washes it away.
class Level9Dog : public Component, public IDrag {
public:
    static void Describe(Describer<Level9Dog>& d) {
        d.Private("image", &Level9Dog::image).Private("i", &Level9Dog::i);
    }

    void Awake() override { image = Owner().Get<Image>(); }

    void OnDrag(PointerEventData&) override {
        // A drag that outlives the mud keeps sending moves; the washed-off mud hears none of them.
        if (!Owner().ActiveInScene()) return;
        i += 1;
        if (i > 200) {
            image->Owner().SetActive(false);
            return;
        }
        // The mud thins every ten moves, so the rubbing shows before it is done.
        image->SetAlpha(1.f - kFadeStep * ((i - 100) / 10));
    }

private:
    static constexpr float kFadeStep = 0.07f;

    Ref<Image> image;
    int i = 100;
};

void RegisterLevel9(Registry& r) {
    r.Add<Level9>("Level9");
    r.Add<Level9Dog>("Level9Dog");
}

}  // namespace qm
