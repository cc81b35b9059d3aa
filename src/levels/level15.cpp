#include <string>
#include <vector>

#include "flow/LevelShell.h"
#include "flow/SoundCue.h"
#include "interaction/DragDrop.h"
#include "interaction/PickUp.h"
#include "interaction/ProgressBar.h"
#include "levels/registry.h"
#include "engine/Animation.h"
#include "engine/Ui.h"

namespace qm {

// The dog is frozen in a block of ice in the freezer. One kettle goes round the three screens:
// filled at the tap, heated on the heater, poured over the ice once the dog is out. Water that
// was never heated melts nothing.
class Level15 : public StandardLevel {
public:
    Ref<GameObject> Screen1KettleWithWater;  // pouring over the ice
    Ref<GameObject> Screen2KettleWithoutWater, Screen2KettleWithWater;
    Ref<GameObject> Screen3KettleWithoutWater, Screen3KettleWithWater;
    bool WaterFlag = false;  // the tap is filling the kettle
    Ref<GameObject> Water;   // running water: active while the tap is open
    Ref<GameObject> WaterProgressBar, WaterProgressBarLevel;
    int HeaterFlag = 0;  // 0 not heated, 1 heating, 2 heated for good
    Ref<GameObject> HeaterProgressBar, HeaterProgressBarLevel;
    Ref<GameObject> MeltProgressBar, MeltProgressBarLevel;
    Ref<GameObject> Heater1;  // off
    Ref<GameObject> Heater2;  // on
    Ref<GameObject> Screen1Freezer1;  // closed
    Ref<GameObject> Screen1Freezer2;  // open
    Ref<GameObject> Screen1Dog;       // its animator has the state "Dog"
    Ref<GameObject> Screen1Ice;       // a drop target once it is named "Ice2"

    static void Describe(Describer<Level15>& d) {
        DescribeShell(d, {.gameOverOnClick = true});
        d.Field("Screen1KettleWithWater", &Level15::Screen1KettleWithWater)
         .Field("Screen2KettleWithoutWater", &Level15::Screen2KettleWithoutWater)
         .Field("Screen2KettleWithWater", &Level15::Screen2KettleWithWater)
         .Field("Screen3KettleWithoutWater", &Level15::Screen3KettleWithoutWater)
         .Field("Screen3KettleWithWater", &Level15::Screen3KettleWithWater)
         .Field("WaterFlag", &Level15::WaterFlag)
         .Field("Water", &Level15::Water)
         .Field("WaterProgressBar", &Level15::WaterProgressBar)
         .Field("WaterProgressBarLevel", &Level15::WaterProgressBarLevel)
         .Field("HeaterFlag", &Level15::HeaterFlag)
         .Field("HeaterProgressBar", &Level15::HeaterProgressBar)
         .Field("HeaterProgressBarLevel", &Level15::HeaterProgressBarLevel)
         .Field("MeltProgressBar", &Level15::MeltProgressBar)
         .Field("MeltProgressBarLevel", &Level15::MeltProgressBarLevel)
         .Field("Heater1", &Level15::Heater1)
         .Field("Heater2", &Level15::Heater2)
         .Field("Screen1Freezer1", &Level15::Screen1Freezer1)
         .Field("Screen1Freezer2", &Level15::Screen1Freezer2)
         .Field("Screen1Dog", &Level15::Screen1Dog)
         .Field("Screen1Ice", &Level15::Screen1Ice)
         .Private("DogOut", &Level15::DogOut);
        d.Handler("Screen3KettleWithoutWaterOnClick", &Level15::Screen3KettleWithoutWaterOnClick)
         .Handler("Screen3KettleWithWaterOnClick", &Level15::Screen3KettleWithWaterOnClick)
         .Handler("Screen2KettleWithoutWaterOnClick", &Level15::Screen2KettleWithoutWaterOnClick)
         .Handler("Screen2KettleWithWaterOnClick", &Level15::Screen2KettleWithWaterOnClick)
         .Handler("WaterOn", &Level15::WaterOn)
         .Handler("WaterOff", &Level15::WaterOff)
         .Handler("Heater1OnClick", &Level15::Heater1OnClick)
         .Handler("Heater2OnClick", &Level15::Heater2OnClick)
         .Handler("Freezer1OnClick", &Level15::Freezer1OnClick)
         .Handler("Freezer2OnClick", &Level15::Freezer2OnClick)
         .Handler("DogOnClick", &Level15::DogOnClick);
    }

    // Only the current level's rules listen to drops.
    Level15() { ListenWhileEnabled(DragDrop::TriggerItemDrop, &Level15::TriggerItemDrop); }

    // The kettle under the tap stays put while it fills.
    void Screen3KettleWithoutWaterOnClick() {
        if (WaterFlag) return;
        Screen3KettleWithoutWater->SetActive(false);
        PickUp(*this, "Kettle", MainCanvas, Inventory);
    }

    void Screen3KettleWithWaterOnClick() {
        if (WaterFlag) return;
        Screen3KettleWithWater->SetActive(false);
        PickUp(*this, "Kettle2", MainCanvas, Inventory);
    }

    void Screen2KettleWithoutWaterOnClick() {
        Screen2KettleWithoutWater->SetActive(false);
        PickUp(*this, "Kettle", MainCanvas, Inventory);
    }

    // The kettle on the heater stays put while it heats.
    void Screen2KettleWithWaterOnClick() {
        if (HeaterFlag == 1) return;
        Screen2KettleWithWater->SetActive(false);
        PickUp(*this, "Kettle2", MainCanvas, Inventory);
    }

    // Without the empty kettle under it the tap just runs.
    void WaterOn() {
        if (!Screen3KettleWithoutWater->ActiveInScene()) {
            Water->SetActive(true);
            return;
        }
        if (!WaterFlag) StartCoroutine(Coroutine());
    }

    void WaterOff() {
        if (!WaterFlag) Water->SetActive(false);
    }

    void Heater1OnClick() {
        Heater1->SetActive(false);
        Heater2->SetActive(true);
        if (Screen2KettleWithWater->ActiveInScene() && HeaterFlag == 0) StartCoroutine(Coroutine2());
    }

    // Not while heating.
    void Heater2OnClick() {
        if (HeaterFlag == 1) return;
        Heater1->SetActive(true);
        Heater2->SetActive(false);
    }

    // While it is in the freezer the dog shows only with the door open.
    void Freezer1OnClick() {
        Screen1Freezer1->SetActive(false);
        Screen1Freezer2->SetActive(true);
        if (!DogOut) Screen1Dog->SetActive(true);
    }

    void Freezer2OnClick() {
        Screen1Freezer1->SetActive(true);
        Screen1Freezer2->SetActive(false);
        if (!DogOut) Screen1Dog->SetActive(false);
    }

    // The first press pulls the dog out, ice and all; only with the ice gone does a press win.
    void DogOnClick() {
        if (!DogOut) {
            if (!Screen1Ice->ActiveInScene()) return;
            Require(Screen1Dog->Get<Animator>()).PlayIfNotPlaying("Dog", -1);
            Screen1Ice->SetName("Ice2");
            DogOut = true;
            return;
        }
        if (!Screen1Ice->ActiveInScene()) ShowPanel(Win);
    }

private:
    void TriggerItemDrop(GameObject* GameObjectItem, GameObject* GameObjectDrop) {
        const std::string& drop = GameObjectDrop->Name();
        const std::string& item = GameObjectItem->Name();
        if (drop == "Water") {
            if (item == "ItemKettle") {
                Destroy(GameObjectItem);
                Screen3KettleWithoutWater->SetActive(true);
                if (Water->ActiveInScene() && !WaterFlag) StartCoroutine(Coroutine());
            } else if (item == "ItemKettle2") {
                Destroy(GameObjectItem);
                Screen3KettleWithWater->SetActive(true);
            }
        } else if (drop == "KettleDrop") {
            if (item == "ItemKettle") {
                Destroy(GameObjectItem);
                Screen2KettleWithoutWater->SetActive(true);
            } else if (item == "ItemKettle2") {
                Destroy(GameObjectItem);
                Screen2KettleWithWater->SetActive(true);
                Screen2KettleWithWaterOnDrop();
            }
        } else if (drop == "Ice2" && item == "ItemKettle2") {
            Destroy(GameObjectItem);
            StartCoroutine(Coroutine3());
        }
    }

    void Screen2KettleWithWaterOnDrop() {
        if (Heater2->ActiveInScene() && HeaterFlag == 0) StartCoroutine(Coroutine2());
    }

    // Filling; the tap closes by itself at the end, whatever was pressed meanwhile.
    Routine Coroutine() {
        Water->SetActive(true);
        WaterFlag = true;
        for (auto wait : RunProgressBar(WaterProgressBar, WaterProgressBarLevel)) co_await wait;
        Water->SetActive(false);
        Screen3KettleWithoutWater->SetActive(false);
        Screen3KettleWithWater->SetActive(true);
        WaterFlag = false;
    }

    // Heating; the heater stays on afterwards and the water stays hot for good.
    Routine Coroutine2() {
        HeaterFlag = 1;
        for (auto wait : RunProgressBar(HeaterProgressBar, HeaterProgressBarLevel)) co_await wait;
        HeaterFlag = 2;
    }

    // Melting. Whether the water was hot is read only at the end.
    Routine Coroutine3() {
        Screen1KettleWithWater->SetActive(true);
        for (auto wait : RunProgressBar(MeltProgressBar, MeltProgressBarLevel)) co_await wait;
        Screen1KettleWithWater->SetActive(false);
        if (HeaterFlag == 2) Screen1Ice->SetActive(false);
        else StartCoroutine(CoroutineGameOver());
    }

    Routine CoroutineGameOver() {
        co_await Wait::seconds(1);
        ShowPanel(GameOver);
    }

    bool DogOut = false;
};

// A countdown from 10 that starts over whenever its object is shown; when it runs out the
// label clears and one object gives way to the other.
class Level15KettleWithWater2 : public Component {
public:
    Ref<Text> text;
    int countdown = 10;
    Ref<GameObject> KettleWithWater2, KettleWithWater3;

    static void Describe(Describer<Level15KettleWithWater2>& d) {
        d.Field("text", &Level15KettleWithWater2::text)
         .Field("countdown", &Level15KettleWithWater2::countdown)
         .Field("KettleWithWater2", &Level15KettleWithWater2::KettleWithWater2)
         .Field("KettleWithWater3", &Level15KettleWithWater2::KettleWithWater3);
    }

    void OnEnable() override {
        countdown = 10;
        StartCoroutine(Coroutine());
    }

private:
    // 0 is written and cleared in the same step, so it is never seen.
    Routine Coroutine() {
        co_await Wait::seconds(1);
        --countdown;
        text->text = std::to_string(countdown);
        if (countdown >= 1) {
            StartCoroutine(Coroutine());
        } else {
            text->text = "";
            KettleWithWater2->SetActive(false);
            KettleWithWater3->SetActive(true);
        }
    }
};

// What the kettle and the ice look like, learnt only from what the room shows: once the heating
// bar has run to its end the water is hot for good, so every kettle with water steams and glows
// and the whistle sounds; a pour that ends with the ice still standing was cold, so the ice and
// the dog shiver and a frosty puff stays beside them until the game is over.
class Level15Heat : public Component {
public:
    Ref<GameObject> HeatBar;            // the heating bar: it goes away only when heating is done
    std::vector<Ref<GameObject>> Hot;   // steam, glow, hot badges: shown once heated
    std::vector<Ref<GameObject>> Cold;  // frost badges: shown until then
    Ref<GameObject> Pour;               // the kettle pouring over the ice
    Ref<GameObject> Ice;
    std::vector<Ref<GameObject>> Chill;   // shown when a pour leaves the ice standing
    std::vector<Ref<GameObject>> Shiver;  // their animators play "Shiver" then
    Ref<GameObject> Whistle, Brr;         // the two sounds
    // The bar's item and its picture in the got-an-item popup (the same name with "(Clone)")
    // are the same for cold water and hot, so once the water is hot they are warmed with this tint.
    std::string Item;
    Color32 HotTint{255, 255, 255, 255};

    static void Describe(Describer<Level15Heat>& d) {
        d.Field("HeatBar", &Level15Heat::HeatBar).Field("Hot", &Level15Heat::Hot).Field("Cold", &Level15Heat::Cold)
         .Field("Pour", &Level15Heat::Pour).Field("Ice", &Level15Heat::Ice)
         .Field("Chill", &Level15Heat::Chill).Field("Shiver", &Level15Heat::Shiver)
         .Field("Whistle", &Level15Heat::Whistle).Field("Brr", &Level15Heat::Brr)
         .Field("Item", &Level15Heat::Item).Field("HotTint", &Level15Heat::HotTint);
    }

    void Update() override {
        if (!hot && HeatBar) {
            if (HeatBar->ActiveSelf()) heating = true;
            else if (heating) BecomeHot();
        }
        if (hot) WarmItems();
        if (Pour && Ice) {
            if (Pour->ActiveSelf()) pouring = true;
            else if (pouring) {
                pouring = false;
                // The melt ends in the same step: had the water been hot the ice would be gone.
                if (Ice->ActiveSelf()) Freeze();
            }
        }
    }

private:
    void BecomeHot() {
        hot = true;
        for (auto& o : Cold) if (o) o->SetActive(false);
        for (auto& o : Hot) if (o) o->SetActive(true);
        PlayCue(Whistle.Get());
    }

    // Items come and go (picked up, dropped, shown in the popup), so each frame warms what is there.
    void WarmItems() {
        if (Item.empty()) return;
        for (const std::string& name : {Item, Item + "(Clone)"})
            if (GameObject* item = Find(name))
                if (auto* image = item->Get<Image>()) image->color = {HotTint.r, HotTint.g, HotTint.b, image->color.a};
    }

    void Freeze() {
        for (auto& o : Chill) if (o) o->SetActive(true);
        for (auto& o : Shiver)
            if (o)
                if (auto* a = o->Get<Animator>()) a->Play("Shiver");
        PlayCue(Brr.Get());
    }

    bool heating = false, hot = false, pouring = false;
};

void RegisterLevel15(Registry& r) {
    r.Add<Level15>("Level15");
    r.Add<Level15Heat>("Level15Heat");
    r.Add<Level15KettleWithWater2>("Level15KettleWithWater2");
}

}  // namespace qm
