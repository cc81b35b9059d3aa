#include <string>

#include "flow/LevelShell.h"
#include "interaction/DragDrop.h"
#include "interaction/PickUp.h"
#include "levels/registry.h"
#include "engine/Engine.h"

namespace qm {

// The garden: the dog peeks out of one of three holes and dives into the next one when touched.
// Blocks from the crate plug holes; with both other holes plugged it has nowhere to go.
class Level7 : public StandardLevel {
public:
    Ref<GameObject> Item1;  // the block shown in hole 1 once it is plugged
    Ref<GameObject> Item2;
    Ref<GameObject> Item3;

    static void Describe(Describer<Level7>& d) {
        DescribeShell(d);
        d.Field("Item1", &Level7::Item1).Field("Item2", &Level7::Item2).Field("Item3", &Level7::Item3);
        d.Handler("BlockOnClick", &Level7::BlockOnClick);
    }

    // Only the current level's rules listen to drops.
    Level7() { ListenWhileEnabled(DragDrop::TriggerItemDrop, &Level7::TriggerItemDrop); }

    // The crate stays full, so a wasted block can always be replaced.
    void BlockOnClick() { PickUp(*this, "Block", MainCanvas, Inventory); }

private:
    // Any hole takes a block, even a plugged one or the dog's own; the block is used up either way.
    void TriggerItemDrop(GameObject* GameObjectItem, GameObject* GameObjectDrop) {
        if (GameObjectDrop->Name() == "Hole1" && GameObjectItem->Name() == "ItemBlock") {
            Destroy(GameObjectItem);
            Item1->SetActive(true);
        }
        if (GameObjectDrop->Name() == "Hole2" && GameObjectItem->Name() == "ItemBlock") {
            Destroy(GameObjectItem);
            Item2->SetActive(true);
        }
        if (GameObjectDrop->Name() == "Hole3" && GameObjectItem->Name() == "ItemBlock") {
            Destroy(GameObjectItem);
            Item3->SetActive(true);
        }
    }
};

// On each of the three dog images "Dog1", "Dog2", "Dog3"; all three point at the same six objects.
// The dog moves the moment it is pressed, so the release of that press finds an empty hole.
class Level7Dog1 : public Component, public IPointerDown {
public:
    Ref<GameObject> Dog1;
    Ref<GameObject> Dog2;
    Ref<GameObject> Dog3;
    Ref<GameObject> Item1;
    Ref<GameObject> Item2;
    Ref<GameObject> Item3;

    static void Describe(Describer<Level7Dog1>& d) {
        d.Field("Dog1", &Level7Dog1::Dog1).Field("Dog2", &Level7Dog1::Dog2).Field("Dog3", &Level7Dog1::Dog3)
         .Field("Item1", &Level7Dog1::Item1).Field("Item2", &Level7Dog1::Item2).Field("Item3", &Level7Dog1::Item3);
        d.Handler("Win", &Level7Dog1::Win);
    }

    // The dog runs on round the holes 1 -> 2 -> 3 -> 1, skipping a plugged one; its own hole
    // does not count.
    void OnPointerDown(PointerEventData&) override {
        const std::string& name = Owner().Name();
        if (name == "Dog1") Flee(Dog1, Item2, Dog2, Item3, Dog3);
        else if (name == "Dog2") Flee(Dog2, Item3, Dog3, Item1, Dog1);
        else if (name == "Dog3") Flee(Dog3, Item1, Dog1, Item2, Dog2);
    }

    // A panel of its own, above everything; the one the shell built stays hidden.
    void Win() {
        GameObject* canvas = Find("MainCanvas");
        if (!canvas) return;
        const Template* t = LoadTemplate("Prefabs/Win");
        if (!t) return;
        GameObject* panel = InstantiateUnder(*t, *canvas, {0, 0, 0});
        if (!panel) return;
        panel->SetActive(true);
    }

private:
    void Flee(const Ref<GameObject>& here, const Ref<GameObject>& nextPlug, const Ref<GameObject>& next,
              const Ref<GameObject>& otherPlug, const Ref<GameObject>& other) {
        if (!nextPlug->ActiveInScene()) return Move(here, next);
        if (!otherPlug->ActiveInScene()) return Move(here, other);
        Win();
    }
    static void Move(const Ref<GameObject>& from, const Ref<GameObject>& to) {
        from->SetActive(false);
        to->SetActive(true);
    }
};

void RegisterLevel7(Registry& r) {
    r.Add<Level7>("Level7");
    r.Add<Level7Dog1>("Level7Dog1");
}

}  // namespace qm
