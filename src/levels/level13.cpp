#include "flow/LevelShell.h"
#include "levels/registry.h"
#include "platform/Random.h"

namespace qm {

// The window: ringing the bell brings one animal to the window for a second. Catch the dog
// while it is there; the cat loses, the hamster is only a distraction.
class Level13 : public ClassWideLevel<Level13> {
public:
    Ref<GameObject> Dog;
    Ref<GameObject> Cat;
    Ref<GameObject> Hamster;

    static void Describe(Describer<Level13>& d) {
        DescribeShell(d, {.dogOnClick = true});
        d.Field("Dog", &Level13::Dog).Field("Cat", &Level13::Cat).Field("Hamster", &Level13::Hamster)
         .Private("flag", &Level13::flag);
        d.Handler("PlayAnimation", &Level13::PlayAnimation).Handler("CatOnClick", &Level13::CatOnClick);
    }

    // One animal at a time: a ring while one is showing neither adds one nor keeps it longer.
    void PlayAnimation() {
        if (flag) return;
        flag = true;
        int r = Rng().Range(1, 5);
        if (r == 1) Dog->SetActive(true);
        else if (r == 2) Cat->SetActive(true);
        else Hamster->SetActive(true);  // two of the four draws: half of the visits
        StartCoroutine(Coroutine());
    }

    void CatOnClick() { ShowPanel(GameOver); }

private:
    Routine Coroutine() {
        co_await Wait::seconds(1);
        Dog->SetActive(false);
        Cat->SetActive(false);
        Hamster->SetActive(false);
        flag = false;
    }

    bool flag = false;
};

// On the dog at the window: the press itself wins, since the dog is gone again a second later
// and a release might come too late.
class Level13PointerDown : public Component, public IPointerDown {
public:
    static void Describe(Describer<Level13PointerDown>&) {}
    void OnPointerDown(PointerEventData&) override { Level13::Win->SetActive(true); }
};

void RegisterLevel13(Registry& r) {
    r.Add<Level13>("Level13");
    r.Add<Level13PointerDown>("Level13PointerDown");
}

}  // namespace qm
