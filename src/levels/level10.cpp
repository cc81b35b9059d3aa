#include "flow/LevelShell.h"
#include "flow/SoundCue.h"
#include "interaction/DragDrop.h"
#include "interaction/PickUp.h"
#include "levels/registry.h"

namespace qm {

// The magic show: the hat goes on the table, one thing goes into the hat, then the wand. A
// second later something comes out: the baseball calls the dog, the stocking a hamster and the
// leaf a pigeon, and those two end the show a second after that. The pillow does no magic.
class Level10 : public StandardLevel {
public:
    Ref<GameObject> MagicHat2;   // the hat on the table
    Ref<GameObject> Baseball2;   // the three things that can lie in the hat
    Ref<GameObject> Stocking2;
    Ref<GameObject> Leaf2;
    Ref<GameObject> Dog2;        // and what comes out of it
    Ref<GameObject> Hamster2;
    Ref<GameObject> Pigeon2;
    Ref<GameObject> MagicWand2;  // over the hat for the second of the trick
    Ref<GameObject> Drop;        // the table's drop target; it lies over the hat, so it goes
                                 // once the dog is out, to let the dog be tapped
    int item = 0;                // 0 empty, 1 baseball, 2 stocking, 3 leaf, 10 the trick has run

    static void Describe(Describer<Level10>& d) {
        DescribeShell(d, {.dogOnClick = true, .gameOverOnClick = true});
        d.Field("MagicHat2", &Level10::MagicHat2)
         .Field("Baseball2", &Level10::Baseball2)
         .Field("Stocking2", &Level10::Stocking2)
         .Field("Leaf2", &Level10::Leaf2)
         .Field("Dog2", &Level10::Dog2)
         .Field("Hamster2", &Level10::Hamster2)
         .Field("Pigeon2", &Level10::Pigeon2)
         .Field("MagicWand2", &Level10::MagicWand2)
         .Field("Drop", &Level10::Drop)
         .Field("item", &Level10::item);
        d.Handler("LeafOnClick", &Level10::LeafOnClick)
         .Handler("PillowOnClick", &Level10::PillowOnClick)
         .Handler("MagicHatOnClick", &Level10::MagicHatOnClick)
         .Handler("StockingOnClick", &Level10::StockingOnClick)
         .Handler("MagicWandOnClick", &Level10::MagicWandOnClick)
         .Handler("BaseballOnClick", &Level10::BaseballOnClick);
    }

    // Only the current level's rules listen to drops.
    Level10() { ListenWhileEnabled(DragDrop::TriggerItemDrop, &Level10::TriggerItemDrop); }

    // Each handler's item is fixed; the scene's text argument is not used. Things stay in the
    // room, so each can be taken again.
    void LeafOnClick(const std::string&) { PickUp(*this, "Leaf", MainCanvas, Inventory); }
    void PillowOnClick(const std::string&) { PickUp(*this, "Pillow", MainCanvas, Inventory); }
    void MagicHatOnClick(const std::string&) { PickUp(*this, "MagicHat", MainCanvas, Inventory); }
    void StockingOnClick(const std::string&) { PickUp(*this, "Stocking", MainCanvas, Inventory); }
    void MagicWandOnClick(const std::string&) { PickUp(*this, "MagicWand", MainCanvas, Inventory); }
    void BaseballOnClick(const std::string&) { PickUp(*this, "Baseball", MainCanvas, Inventory); }

private:
    // The hat first, then one thing into it, then the wand; an item no step takes goes back
    // to its slot.
    void TriggerItemDrop(GameObject* GameObjectItem, GameObject* GameObjectDrop) {
        if (GameObjectDrop->Name() != "Drop") return;
        const std::string name = GameObjectItem->Name();
        if (name == "ItemMagicHat") {
            Destroy(GameObjectItem);
            MagicHat2->SetActive(true);
        }
        if (name == "ItemBaseball" && MagicHat2->ActiveInScene() && item == 0) {
            item = 1;
            Destroy(GameObjectItem);
            Baseball2->SetActive(true);
        }
        if (name == "ItemStocking" && MagicHat2->ActiveInScene() && item == 0) {
            item = 2;
            Destroy(GameObjectItem);
            Stocking2->SetActive(true);
        }
        if (name == "ItemLeaf" && MagicHat2->ActiveInScene() && item == 0) {
            item = 3;
            Destroy(GameObjectItem);
            Leaf2->SetActive(true);
        }
        if (name != "ItemMagicWand") return;
        if (MagicHat2->ActiveInScene() && item == 1) {
            item = 10;
            Destroy(GameObjectItem);
            MagicWand2->SetActive(true);
            StartCoroutine(Coroutine2());
        } else if (MagicHat2->ActiveInScene() && item == 2) {
            item = 10;
            Destroy(GameObjectItem);
            MagicWand2->SetActive(true);
            StartCoroutine(Coroutine3());
        } else if (MagicHat2->ActiveInScene() && item == 3) {
            item = 10;
            Destroy(GameObjectItem);
            MagicWand2->SetActive(true);
            StartCoroutine(Coroutine4());
        }
    }

    // The baseball: the dog comes out.
    Routine Coroutine2() {
        co_await Wait::seconds(1);
        MagicWand2->SetActive(false);
        Drop->SetActive(false);
        Dog2->SetActive(true);
    }

    // The stocking: a hamster, then the show is over.
    Routine Coroutine3() {
        co_await Wait::seconds(1);
        MagicWand2->SetActive(false);
        Hamster2->SetActive(true);
        StartCoroutine(Coroutine5());
    }

    // The leaf: a pigeon, then the show is over.
    Routine Coroutine4() {
        co_await Wait::seconds(1);
        MagicWand2->SetActive(false);
        Pigeon2->SetActive(true);
        StartCoroutine(Coroutine5());
    }

    // A game-over panel of its own, cloned over everything; the shell's stays hidden.
    Routine Coroutine5() {
        co_await Wait::seconds(1);
        GameObject& canvas = Require(Find("MainCanvas"));
        const Template* panelTemplate = LoadTemplate("Prefabs/GameOver");
        if (!panelTemplate) co_return;
        GameObject* panel = InstantiateUnder(*panelTemplate, canvas, {0, 0, 0});
        if (!panel) co_return;
        panel->SetActive(true);
    }
};

// What the trick brings into view says so out loud: the object's own cue sounds each time it is
// shown (the wand's whoosh, the dog's bark). It only listens to its own object.
class Level10Appear : public Component {
public:
    static void Describe(Describer<Level10Appear>&) {}
    void OnEnable() override { PlayCue(&Owner()); }
};

void RegisterLevel10(Registry& r) {
    r.Add<Level10>("Level10");
    r.Add<Level10Appear>("Level10Appear");
}

}  // namespace qm
