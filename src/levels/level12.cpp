#include "flow/LevelShell.h"
#include "flow/SoundCue.h"
#include "engine/Animation.h"
#include "interaction/DragDrop.h"
#include "interaction/PageSwiper.h"
#include "interaction/PickUp.h"
#include "interaction/HeldCall.h"
#include "levels/registry.h"

namespace qm {

// The hot back yard, three screens wide: the garden sink needs its pipe, and the pipe must be
// swung onto the hose before the tap fills the pool. With the pool full and the kennel
// open, the dog comes out for a swim when the player arrives at the pool. The scene itself
// swings the pipe and opens the kennel; this only reads what they show.
class Level12 : public StandardLevel {
public:
    Ref<GameObject> Sink;      // the sink without its pipe
    Ref<GameObject> Sink2;     // the pipe fitted, pointing into the drain
    Ref<GameObject> Sink3;     // the pipe swung onto the hose that runs to the pool
    Ref<GameObject> Water;     // the water running away down the drain
    Ref<GameObject> Pool;      // empty
    Ref<GameObject> Pool2;     // filled
    Ref<GameObject> DoorOpen;  // the kennel, open
    Ref<GameObject> Dog;

    static void Describe(Describer<Level12>& d) {
        DescribeShell(d, {.dogOnClick = true});
        d.Field("Sink", &Level12::Sink)
         .Private("page", &Level12::page)
         .Field("Sink2", &Level12::Sink2)
         .Field("Sink3", &Level12::Sink3)
         .Field("Water", &Level12::Water)
         .Field("Pool", &Level12::Pool)
         .Field("Pool2", &Level12::Pool2)
         .Field("DoorOpen", &Level12::DoorOpen)
         .Field("Dog", &Level12::Dog);
        d.Handler("PipeOnClick", &Level12::PipeOnClick).Handler("TapOnClick", &Level12::TapOnClick);
    }

    // Only the current level listens to the strip and to drops.
    Level12() {
        ListenWhileEnabled(PageSwiper::TriggerPageChanged, &Level12::TriggerPageChanged);
        ListenWhileEnabled(DragDrop::TriggerItemDrop, &Level12::TriggerItemDrop);
    }

    // The scene takes the pipe off the step; this only hands it over.
    void PipeOnClick() { PickUp(*this, "Pipe", MainCanvas, Inventory); }

    void TapOnClick() {
        // The fitted pipe wins over the swung one: into the drain goes the water.
        if (Sink2->ActiveInScene() && !Water->ActiveInScene()) {
            Water->SetActive(true);
            StartCoroutine(Coroutine2());
            return;
        }
        if (Sink3->ActiveInScene() && !Water->ActiveInScene()) {
            Pool->SetActive(false);
            Pool2->SetActive(true);
        }
    }

private:
    void TriggerItemDrop(GameObject* GameObjectItem, GameObject* GameObjectDrop) {
        if (GameObjectDrop->Name() != "Drop" || GameObjectItem->Name() != "ItemPipe") return;
        Destroy(GameObjectItem);
        Sink->SetActive(false);
        Sink2->SetActive(true);
    }

    // The dog comes only when the player arrives at the pool, never while looking elsewhere.
    void TriggerPageChanged(int page) {
        this->page = page;
        if (page == 2 && Pool2->ActiveInScene() && DoorOpen->ActiveInScene() && !Dog->ActiveInScene())
            Dog->SetActive(true);
    }

    // The player sees the water run away before the level ends.
    Routine Coroutine2() {
        co_await Wait::seconds(1);
        ShowPanel(GameOver);
    }

    int page = 0;
};

// Calls the player to the pool once it is full, and keeps calling until the dog has come: from
// the edge of the screen towards the pool, from the shut kennel, or, with the kennel open on the
// pool's screen, with a hand that nudges the screen (the dog comes as the strip settles). It
// only reads what the room shows; the dog itself is the controller's to bring.
class Level12Bark : public Component {
public:
    Ref<PageSwiper> Strip;  // the room's strip: which screen is in view, and whether it is at rest
    Ref<GameObject> Pool2, DoorOpen, Dog;
    Ref<GameObject> ToPool;      // at the screen's right edge, pointing on to the pool
    Ref<GameObject> FromKennel;  // by the shut kennel
    Ref<GameObject> Nudge;       // a hand moving the screen a little
    Ref<GameObject> Kennel;      // shakes with each bark while it is shut
    Ref<GameObject> Bark;        // the bark's sound
    // A call waits this long first, so a strip that is about to bring the dog is not talked over.
    float Delay = 0.5f;
    float Every = 4;  // seconds between barks while a call stands

    enum Call { None, CallToPool, CallFromKennel, CallNudge };

    static void Describe(Describer<Level12Bark>& d) {
        d.Field("Strip", &Level12Bark::Strip)
         .Field("Pool2", &Level12Bark::Pool2)
         .Field("DoorOpen", &Level12Bark::DoorOpen)
         .Field("Dog", &Level12Bark::Dog)
         .Field("ToPool", &Level12Bark::ToPool)
         .Field("FromKennel", &Level12Bark::FromKennel)
         .Field("Nudge", &Level12Bark::Nudge)
         .Field("Kennel", &Level12Bark::Kennel)
         .Field("Bark", &Level12Bark::Bark)
         .Field("Delay", &Level12Bark::Delay)
         .Field("Every", &Level12Bark::Every)
         .Private("shown", &Level12Bark::shown);
    }

    void Update() override {
        bool dog = Dog->ActiveInScene();
        if (dog && !dogSeen) PlayCue(Bark.Get());  // out it comes, with a bark
        dogSeen = dog;

        auto step = call.Update(Wanted(), DeltaTime(), Delay, Every);
        shown = step.shown;
        if (step.changed) {
            ToPool->SetActive(step.shown == CallToPool);
            FromKennel->SetActive(step.shown == CallFromKennel);
            Nudge->SetActive(step.shown == CallNudge);
        }
        if (step.sound) Woof();
    }

private:
    int Wanted() const {
        if (!Pool2->ActiveInScene() || Dog->ActiveInScene()) return None;
        if (Strip->PageInView() < 2) return CallToPool;
        if (!DoorOpen->ActiveInScene()) return CallFromKennel;
        // Only once the strip is at rest: arriving here brings the dog by itself.
        return Strip->OnAPage() ? CallNudge : None;
    }

    void Woof() {
        PlayCue(Bark.Get());
        if (shown == CallFromKennel && Kennel)
            if (auto* a = Kennel->Get<Animator>()) a->Play("Shake");
    }

    HeldCall call;
    int shown = None;  // as the call last showed, for the driver
    bool dogSeen = false;
};

void RegisterLevel12(Registry& r) {
    r.Add<Level12>("Level12");
    r.Add<Level12Bark>("Level12Bark");
}

}  // namespace qm
