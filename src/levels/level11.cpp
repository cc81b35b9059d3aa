#include "flow/LevelShell.h"
#include "levels/registry.h"

namespace qm {

// The garden: five rocks, and the dog sleeps under the fourth. One rock may be moved aside;
// any other than the fourth ends the level a second later.
class Level11 : public StandardLevel {
public:
    Ref<GameObject> Rock1, Rock2, Rock3, Rock4, Rock5;
    Ref<GameObject> Rock1Move, Rock2Move, Rock3Move, Rock4Move, Rock5Move;  // the same rocks pushed aside

    static void Describe(Describer<Level11>& d) {
        DescribeShell(d, {.dogOnClick = true});
        d.Field("Rock1", &Level11::Rock1).Field("Rock2", &Level11::Rock2).Field("Rock3", &Level11::Rock3)
         .Field("Rock4", &Level11::Rock4).Field("Rock5", &Level11::Rock5)
         .Field("Rock1Move", &Level11::Rock1Move).Field("Rock2Move", &Level11::Rock2Move)
         .Field("Rock3Move", &Level11::Rock3Move).Field("Rock4Move", &Level11::Rock4Move)
         .Field("Rock5Move", &Level11::Rock5Move)
         .Private("flag", &Level11::flag);
        d.Handler("Rock1OnClick", &Level11::Rock1OnClick).Handler("Rock2OnClick", &Level11::Rock2OnClick)
         .Handler("Rock3OnClick", &Level11::Rock3OnClick).Handler("Rock4OnClick", &Level11::Rock4OnClick)
         .Handler("Rock5OnClick", &Level11::Rock5OnClick);
    }

    void Rock1OnClick() { MoveRock(Rock1, Rock1Move, true); }
    void Rock2OnClick() { MoveRock(Rock2, Rock2Move, true); }
    void Rock3OnClick() { MoveRock(Rock3, Rock3Move, true); }
    void Rock4OnClick() { MoveRock(Rock4, Rock4Move, false); }  // the dog lies under it
    void Rock5OnClick() { MoveRock(Rock5, Rock5Move, true); }

private:
    // Only the first rock moves; the guess is made once.
    void MoveRock(const Ref<GameObject>& rock, const Ref<GameObject>& moved, bool empty) {
        if (flag) return;
        flag = true;
        rock->SetActive(false);
        moved->SetActive(true);
        if (empty) StartCoroutine(Coroutine2());
    }

    // The player sees the empty ground for a moment before the level ends.
    Routine Coroutine2() {
        co_await Wait::seconds(1);
        ShowPanel(GameOver);
    }

    bool flag = false;
};

void RegisterLevel11(Registry& r) { r.Add<Level11>("Level11"); }

}  // namespace qm
