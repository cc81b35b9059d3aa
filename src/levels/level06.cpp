#include <cstdint>

#include "flow/LevelShell.h"
#include "interaction/PickUp.h"
#include "levels/registry.h"
#include "platform/Animation.h"

namespace qm {

// The playroom: the dog hides in the big cardboard box and only jumps out once the box has been
// rocked ten times. The basket of balls and the wall hoop (a ball drop target of its own) are
// play, not part of the puzzle; the blanket on the dog bed is the wrong guess.
class Level6 : public StandardLevel {
public:
    Ref<GameObject> Box;  // its animator has the state "Box"
    Ref<GameObject> Dog;  // its animator has the state "Dog"

    static void Describe(Describer<Level6>& d) {
        DescribeShell(d, {.dogOnClick = true, .gameOverOnClick = true});
        d.Field("Box", &Level6::Box).Field("Dog", &Level6::Dog).Private("count", &Level6::count);
        d.Handler("BoxOnClick", &Level6::BoxOnClick).Handler("BallOnClick", &Level6::BallOnClick);
    }

    // Every tap rocks the box again from the start; the tenth also lets the dog out, once.
    void BoxOnClick() {
        ++count;
        Ref<Animator>(Box->Get<Animator>())->Play("Box", -1, 0);
        if (count == 10) Ref<Animator>(Dog->Get<Animator>())->Play("Dog", -1, 0);
    }

    // The basket never runs out: each tap hands over another ball.
    void BallOnClick() { PickUp(*this, "Ball", MainCanvas, Inventory); }

private:
    int32_t count = 0;
};

void RegisterLevel6(Registry& r) { r.Add<Level6>("Level6"); }

}  // namespace qm
