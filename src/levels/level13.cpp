#include "flow/LevelShell.h"
#include "flow/SoundCue.h"
#include "engine/Animation.h"
#include "levels/registry.h"
#include "engine/Random.h"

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

// The bell's side of the window. A visitor is heard as it comes up (each animal carries its own
// cue: bark, hiss, squeak), and whenever the window is empty the bell wobbles and glows, again
// every few seconds, to ask for another ring: who comes next is up to the bell, not the wait.
// It goes only by which animal is shown and by the clock, never by the draw, so a seeded game
// brings the same animals with or without it.
class Level13Bell : public Component {
public:
    Ref<GameObject> Dog, Cat, Hamster;
    Ref<GameObject> Shrubs;  // outside the window: they stir with each invitation, part for a visitor

    static void Describe(Describer<Level13Bell>& d) {
        d.Field("Dog", &Level13Bell::Dog).Field("Cat", &Level13Bell::Cat).Field("Hamster", &Level13Bell::Hamster)
         .Field("Shrubs", &Level13Bell::Shrubs)
         .Private("idle", &Level13Bell::idle);
    }

    static constexpr double kInviteEvery = 3;

    void Update() override {
        GameObject* now = nullptr;
        for (const Ref<GameObject>* a : {&Dog, &Cat, &Hamster})
            if (a->Get() && a->Get()->ActiveSelf()) now = a->Get();
        if (now != shown.Get()) {
            if (now) {
                PlayCue(now);
                PlayOn(Shrubs, "Rustle");
            } else {
                Invite();
            }  // gone: the next ring may bring someone else
            shown = Ref<GameObject>(now);
        }
        if (shown.Get()) return;
        idle += DeltaTime();
        if (idle >= kInviteEvery) Invite();
    }

private:
    void Invite() {
        idle = 0;
        if (auto* animator = Owner().Get<Animator>()) animator->Play("Invite");
        PlayOn(Shrubs, "Rustle");  // someone is out there
    }

    static void PlayOn(const Ref<GameObject>& object, const char* state) {
        if (!object.Get()) return;
        if (auto* animator = object->Get<Animator>()) animator->Play(state);
    }

    Ref<GameObject> shown;
    double idle = kInviteEvery - 1.5;  // the first invitation comes soon after the room opens
};

void RegisterLevel13(Registry& r) {
    r.Add<Level13>("Level13");
    r.Add<Level13PointerDown>("Level13PointerDown");
    r.Add<Level13Bell>("Level13Bell");
}

}  // namespace qm
