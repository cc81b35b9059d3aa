#include "flow/LevelShell.h"
#include "interaction/DragDrop.h"
#include "interaction/PageSwiper.h"
#include "interaction/PickUp.h"
#include "levels/registry.h"

namespace qm {

// A house three screens wide. The dog is out in the garden: the ball and the meat on its
// carpet and the garden door open bring it home, and it is back on the first screen the next
// time the player arrives there.
class Level17 : public StandardLevel {
public:
    Ref<GameObject> GameObjectMeat;  // on the carpet
    Ref<GameObject> GameObjectBall;  // on the carpet
    Ref<GameObject> GameObjectDoor;  // only read: whether it is active
    Ref<GameObject> GameObjectDog;

    static void Describe(Describer<Level17>& d) {
        DescribeShell(d, {.dogOnClick = true, .gameOverOnClick = true});
        d.Private("page", &Level17::page)
         .Field("GameObjectMeat", &Level17::GameObjectMeat)
         .Field("GameObjectBall", &Level17::GameObjectBall)
         .Field("GameObjectDoor", &Level17::GameObjectDoor)
         .Field("GameObjectDog", &Level17::GameObjectDog);
        d.Handler("BallOnClick", &Level17::BallOnClick).Handler("MeatOnClick", &Level17::MeatOnClick);
    }

    // Only the current level listens to page changes and drops.
    void OnEnable() override {
        PageSwiper::TriggerPageChanged.Subscribe(this, &Level17::TriggerPageChanged);
        DragDrop::TriggerItemDrop.Subscribe(this, &Level17::TriggerItemDrop);
    }
    void OnDisable() override {
        PageSwiper::TriggerPageChanged.Unsubscribe(this, &Level17::TriggerPageChanged);
        DragDrop::TriggerItemDrop.Unsubscribe(this, &Level17::TriggerItemDrop);
    }

    // The scene hides what was tapped; these only hand it over.
    void BallOnClick() { PickUp(*this, "Ball", MainCanvas, Inventory); }
    void MeatOnClick() { PickUp(*this, "Meat", MainCanvas, Inventory); }

private:
    void TriggerItemDrop(GameObject* GameObjectItem, GameObject* GameObjectDrop) {
        if (GameObjectDrop->Name() != "Carpet") return;
        if (GameObjectItem->Name() == "ItemBall") {
            Destroy(GameObjectItem);
            GameObjectBall->SetActive(true);
        } else if (GameObjectItem->Name() == "ItemMeat") {
            Destroy(GameObjectItem);
            GameObjectMeat->SetActive(true);
        }
    }

    // Tested only when the strip comes to rest on the first screen.
    void TriggerPageChanged(int newPage) {
        page = newPage;
        if (page != 0) return;
        if (GameObjectBall->ActiveInScene() && GameObjectMeat->ActiveInScene() && GameObjectDoor->ActiveInScene() &&
            !GameObjectDog->ActiveInScene())
            GameObjectDog->SetActive(true);
    }

    int page = 0;
};

void RegisterLevel17(Registry& r) { r.Add<Level17>("Level17"); }

}  // namespace qm
