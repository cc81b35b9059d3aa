#include "flow/LevelShell.h"
#include "interaction/DragDrop.h"
#include "interaction/PickUp.h"
#include "interaction/ProgressBar.h"
#include "levels/registry.h"

namespace qm {

// The sunroom: the pail under the wall tap fills while a bar above it runs full, and the full
// pail poured over the dry flower makes it bloom with the dog sitting in it. The blanket in the
// dog bed is the wrong guess.
class Level8 : public StandardLevel {
public:
    Ref<GameObject> Flower;   // the dry flower, itself the drop target "Flower"
    Ref<GameObject> Flower2;  // the flower in bloom
    Ref<GameObject> Dog;
    Ref<GameObject> Pail;     // the empty pail, where the water fills it
    Ref<GameObject> Pail2;    // the full pail, in the same place
    Ref<GameObject> Water;    // active means the tap is on
    Ref<GameObject> WaterProgressBar;
    Ref<GameObject> WaterProgressBarLevel;  // the bar's fill, resized step by step

    static void Describe(Describer<Level8>& d) {
        DescribeShell(d, {.dogOnClick = true, .gameOverOnClick = true});
        d.Field("Flower", &Level8::Flower)
         .Field("Flower2", &Level8::Flower2)
         .Field("Dog", &Level8::Dog)
         .Field("Pail", &Level8::Pail)
         .Field("Pail2", &Level8::Pail2)
         .Field("Water", &Level8::Water)
         .Private("WaterFlag", &Level8::WaterFlag)
         .Field("WaterProgressBar", &Level8::WaterProgressBar)
         .Field("WaterProgressBarLevel", &Level8::WaterProgressBarLevel);
        d.Handler("PailOnClick", &Level8::PailOnClick)
         .Handler("Pail2OnClick", &Level8::Pail2OnClick)
         .Handler("WaterOnClick", &Level8::WaterOnClick);
    }

    // Only the current level's rules listen to drops.
    Level8() { ListenWhileEnabled(DragDrop::TriggerItemDrop, &Level8::TriggerItemDrop); }

    // The pail being filled stays where it is.
    void PailOnClick() {
        if (WaterFlag) return;
        Pail->SetActive(false);
        PickUp(*this, "Pail", MainCanvas, Inventory);
    }

    // The full pail stays at the tap, so it can be taken again.
    void Pail2OnClick() { PickUp(*this, "Pail2", Find("MainCanvas"), Find("Inventory")); }

    // The tap toggles, except that turning it on over the empty pail fills the pail.
    void WaterOnClick() {
        if (WaterFlag) return;
        if (Water->ActiveInScene())
            Water->SetActive(false);
        else if (Pail->ActiveInScene())
            StartCoroutine(CoroutineFillWater());
        else
            Water->SetActive(true);
    }

private:
    void TriggerItemDrop(GameObject* GameObjectItem, GameObject* GameObjectDrop) {
        const std::string item = GameObjectItem->Name();
        const std::string target = GameObjectDrop->Name();
        if (target == "Drop") {
            if (item == "ItemPail") {
                Destroy(GameObjectItem);
                Pail->SetActive(true);
                if (Water->ActiveInScene()) StartCoroutine(CoroutineFillWater());
            }
            if (item == "ItemPail2") {
                Destroy(GameObjectItem);
                Pail2->SetActive(true);
            }
        }
        if (target == "Flower" && item == "ItemPail2") {
            Destroy(GameObjectItem);
            Flower->SetActive(false);
            Flower2->SetActive(true);
            Dog->SetActive(true);
        }
    }

    Routine CoroutineFillWater() {
        Water->SetActive(true);
        WaterFlag = true;
        for (auto wait : RunProgressBar(WaterProgressBar, WaterProgressBarLevel)) co_await wait;
        Water->SetActive(false);
        Pail->SetActive(false);
        Pail2->SetActive(true);
        WaterFlag = false;
    }

    bool WaterFlag = false;  // set while the pail fills
};

void RegisterLevel8(Registry& r) { r.Add<Level8>("Level8"); }

}  // namespace qm
