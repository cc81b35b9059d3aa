#include "flow/LevelShell.h"
#include "levels/registry.h"
#include "engine/Animation.h"
#include "engine/Engine.h"
#include "engine/Ui.h"

namespace qm {

// The dog hides behind the plant; the plush toy on the shelf is the wrong choice. The room
// itself does the rest, so the controller is only the shell and its two panels.
class Level1 : public StandardLevel {
public:
    static void Describe(Describer<Level1>& d) { DescribeShell(d, {.dogOnClick = true, .gameOverOnClick = true}); }
};

// Players push furniture: a press on the plant let go off it (a drag, a push, a slip) answers as
// a tap there would, through the same button, so a push slides the plant aside and, once it is
// aside, makes it shiver. It listens only for the release, so a release on the plant is still
// the button's own tap (not twice) and the keys still tap it.
class Level1PlantDrag : public Component, public IPointerUp {
public:
    static void Describe(Describer<Level1PlantDrag>&) {}
    void OnPointerUp(PointerEventData& eventData) override {
        if (ReleasedOnOwner(eventData.position)) return;
        if (auto* button = Owner().Get<Button>()) button->Invoke();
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
