#include <string>

#include "flow/LevelShell.h"
#include "flow/SoundCue.h"
#include "engine/Animation.h"
#include "levels/registry.h"
#include "engine/Random.h"

namespace qm {

// The back yard: one animal at a time peeks out, for seven seconds each, with no gap between
// them. Each kind has two hiding places and uses them in turn. Press the dog, not the others.
class Level19 : public ClassWideLevel<Level19> {
public:
    Ref<GameObject> Dog, Cat, Hamster;     // the first place of each kind
    Ref<GameObject> Dog2, Cat2, Hamster2;  // the second

    static void Describe(Describer<Level19>& d) {
        DescribeShell(d, {.dogOnClick = true, .gameOverOnClick = true});
        d.Field("Dog", &Level19::Dog).Field("Cat", &Level19::Cat).Field("Hamster", &Level19::Hamster)
         .Field("Dog2", &Level19::Dog2).Field("Cat2", &Level19::Cat2).Field("Hamster2", &Level19::Hamster2)
         .Private("dog", &Level19::dog).Private("cat", &Level19::cat).Private("hamster", &Level19::hamster);
        d.Handler("PlayAnimation", &Level19::PlayAnimation);
    }

    // No guard: only the start and the routine call it, and the routine has ended by then.
    void PlayAnimation() {
        int r = Rng().Range(1, 4);
        if (r == 1) ShowNext(Dog, Dog2, dog);
        else if (r == 2) ShowNext(Cat, Cat2, cat);
        else ShowNext(Hamster, Hamster2, hamster);
        StartCoroutine(Coroutine());
    }

protected:
    // So the first animal is there from the first frame of play.
    void AfterShell() override { PlayAnimation(); }

private:
    // usedFirst: the kind's last visit was at its first place, so this one is at the second.
    static void ShowNext(const Ref<GameObject>& first, const Ref<GameObject>& second, bool& usedFirst) {
        if (usedFirst) {
            second->SetActive(true);
            usedFirst = false;
        } else {
            first->SetActive(true);
            usedFirst = true;
        }
    }

    // Hides everyone and brings the next in the same frame, so the yard is never empty. It
    // keeps going behind a shown panel.
    Routine Coroutine() {
        co_await Wait::seconds(7);
        Dog->SetActive(false);
        Cat->SetActive(false);
        Hamster->SetActive(false);
        Dog2->SetActive(false);
        Cat2->SetActive(false);
        Hamster2->SetActive(false);
        PlayAnimation();
    }

    bool dog = false, cat = false, hamster = false;
};

// On every animal of the yard: the press decides by the element's own name, so only the two
// dog elements win.
class Level19PointerDown : public Component, public IPointerDown {
public:
    static void Describe(Describer<Level19PointerDown>&) {}
    void OnPointerDown(PointerEventData&) override {
        const std::string& name = Owner().Name();
        if (name == "Dog" || name == "Dog2") Level19::Win->SetActive(true);
        else Level19::GameOver->SetActive(true);
    }
};

// Watches the yard for the player. Each newcomer is heard (its own cue: bark, hiss, squeak)
// and pops up through its hiding place, which shakes; a while before the seven seconds are up
// both hiding places stir and rustle, so a player learns that someone else is about to come
// and that watching is the way. Where the next one comes from is not known here, hence both.
// It goes only by which animal is shown and by the clock, never by the draw, so a seeded game
// brings the same animals with or without it.
class Level19Lookout : public Component {
public:
    Ref<GameObject> Dog, Cat, Hamster, Dog2, Cat2, Hamster2;
    Ref<GameObject> Hedge, Planter;  // hiding places of the first and of the second objects
    Ref<GameObject> Rustle;          // the stirring's sound

    static void Describe(Describer<Level19Lookout>& d) {
        d.Field("Dog", &Level19Lookout::Dog).Field("Cat", &Level19Lookout::Cat)
         .Field("Hamster", &Level19Lookout::Hamster).Field("Dog2", &Level19Lookout::Dog2)
         .Field("Cat2", &Level19Lookout::Cat2).Field("Hamster2", &Level19Lookout::Hamster2)
         .Field("Hedge", &Level19Lookout::Hedge).Field("Planter", &Level19Lookout::Planter)
         .Field("Rustle", &Level19Lookout::Rustle).Private("since", &Level19Lookout::since);
    }

    // Seconds into a visit when the stirring starts: well before the change at seven, so the
    // player has time to look, and long after the newcomer's own reaction.
    static constexpr double kStirAt = 5.5;

    void Update() override {
        GameObject* now = nullptr;
        bool second = false;
        for (const Ref<GameObject>* a : {&Dog, &Cat, &Hamster})
            if (a->Get() && a->Get()->ActiveSelf()) now = a->Get();
        for (const Ref<GameObject>* a : {&Dog2, &Cat2, &Hamster2})
            if (a->Get() && a->Get()->ActiveSelf()) now = a->Get(), second = true;
        if (now != shown.Get()) {
            shown = Ref<GameObject>(now);
            since = 0;
            stirred = false;
            if (now) {
                PlayCue(now);
                PlayOn(second ? Planter : Hedge, "Rustle");
            }
            return;
        }
        if (!now) return;
        since += DeltaTime();
        if (!stirred && since >= kStirAt) {
            stirred = true;
            PlayOn(Hedge, "Stir");
            PlayOn(Planter, "Stir");
            PlayCue(Rustle.Get());
        }
    }

private:
    static void PlayOn(const Ref<GameObject>& object, const char* state) {
        if (!object.Get()) return;
        if (auto* animator = object->Get<Animator>()) animator->Play(state);
    }

    Ref<GameObject> shown;
    double since = 0;
    bool stirred = false;
};

void RegisterLevel19(Registry& r) {
    r.Add<Level19>("Level19");
    r.Add<Level19PointerDown>("Level19PointerDown");
    r.Add<Level19Lookout>("Level19Lookout");
}

}  // namespace qm
