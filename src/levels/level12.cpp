#include "flow/LevelShell.h"
#include "interaction/DragDrop.h"
#include "interaction/PageSwiper.h"
#include "interaction/PickUp.h"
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
    void OnEnable() override {
        PageSwiper::TriggerPageChanged.Subscribe(this, &Level12::TriggerPageChanged);
        DragDrop::TriggerItemDrop.Subscribe(this, &Level12::TriggerItemDrop);
    }
    void OnDisable() override {
        PageSwiper::TriggerPageChanged.Unsubscribe(this, &Level12::TriggerPageChanged);
        DragDrop::TriggerItemDrop.Unsubscribe(this, &Level12::TriggerItemDrop);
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

void RegisterLevel12(Registry& r) { r.Add<Level12>("Level12"); }

}  // namespace qm
