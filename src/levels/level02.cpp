#include "flow/LevelShell.h"
#include "interaction/DragDrop.h"
#include "interaction/PickUp.h"
#include "levels/registry.h"
#include "engine/Animation.h"

namespace qm {

// The kitchen: the meat on the table goes into the bar, and dropped by the kennel it brings the
// dog out. The photo wobbles when tapped but has nothing to do with the puzzle.
class Level2 : public StandardLevel {
public:
    Ref<GameObject> Meat3;            // the bowl with the meat, shown once the meat is dropped
    Ref<GameObject> DogHide;          // the eyes in the dark doorway
    Ref<GameObject> Dog;
    Ref<GameObject> GameObjectPhoto;  // its animator has the state "PhotoAnimation"

    static void Describe(Describer<Level2>& d) {
        DescribeShell(d, {.dogOnClick = true, .gameOverOnClick = true});
        d.Field("Meat3", &Level2::Meat3)
         .Field("DogHide", &Level2::DogHide)
         .Field("Dog", &Level2::Dog)
         .Field("GameObjectPhoto", &Level2::GameObjectPhoto)
         .Private("flag", &Level2::flag);
        d.Handler("MeatOnClick", &Level2::MeatOnClick).Handler("PhotoOnClick", &Level2::PhotoOnClick);
    }

    // Only the current level's rules listen to drops.
    Level2() { ListenWhileEnabled(DragDrop::TriggerItemDrop, &Level2::TriggerItemDrop); }

    // The scene hides the meat on the table; this only hands it over.
    void MeatOnClick() { PickUp(*this, "Meat", MainCanvas, Inventory); }

    void PhotoOnClick() {
        if (flag) return;
        flag = true;
        Require(GameObjectPhoto->Get<Animator>()).Play("PhotoAnimation");
        StartCoroutine(Coroutine2());
    }

private:
    void TriggerItemDrop(GameObject* GameObjectItem, GameObject* GameObjectDrop) {
        if (GameObjectDrop->Name() != "Drop" || GameObjectItem->Name() != "ItemMeat") return;
        Destroy(GameObjectItem);
        Meat3->SetActive(true);
        DogHide->SetActive(false);
        Dog->SetActive(true);
    }

    // Ends the photo's lockout.
    Routine Coroutine2() {
        co_await Wait::seconds(0.6);
        flag = false;
    }

    bool flag = false;
};

void RegisterLevel2(Registry& r) { r.Add<Level2>("Level2"); }

}  // namespace qm
