#include "flow/LevelShell.h"
#include "flow/SoundCue.h"
#include "interaction/DragDrop.h"
#include "interaction/PageSwiper.h"
#include "interaction/PickUp.h"
#include "interaction/HeldCall.h"
#include "levels/registry.h"
#include "engine/Animation.h"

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
    Level17() {
        ListenWhileEnabled(PageSwiper::TriggerPageChanged, &Level17::TriggerPageChanged);
        ListenWhileEnabled(DragDrop::TriggerItemDrop, &Level17::TriggerItemDrop);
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

// The dog barks from outside to tell the player what it waits for, and barks again until it has
// come home: with the ball and the meat on its carpet it calls to the garden door (by the shut
// door, or from the screen's edge towards it); with the door open too it calls the player home
// to the first screen, and there a hand nudges the screen, since the dog comes as the strip
// settles. It only reads what the room shows; the dog itself is the controller's to bring.
class Level17Bark : public Component {
public:
    Ref<PageSwiper> Strip;  // the room's strip: which screen is in view, and whether it is at rest
    Ref<GameObject> Ball, Meat, Door, Dog;
    Ref<GameObject> ToDoor;    // at the screen's right edge, pointing on to the kitchen
    Ref<GameObject> AtDoor;    // by the shut garden door
    Ref<GameObject> ToHome;    // at the screen's left edge, pointing back to the first screen
    Ref<GameObject> Nudge;     // a hand moving the first screen a little
    Ref<GameObject> Wants;     // in the open doorway: the dog thinks of its ball and meat on the rug
    Ref<GameObject> DoorLeaf;  // rattles with each bark at the shut door
    Ref<GameObject> Bark;      // the bark's sound
    // A call waits this long first, so a strip that is about to bring the dog is not talked over.
    float Delay = 0.5f;
    float Every = 4;  // seconds between barks while a call stands

    enum Call { None, CallToDoor, CallAtDoor, CallToHome, CallNudge, CallWants };

    static void Describe(Describer<Level17Bark>& d) {
        d.Field("Strip", &Level17Bark::Strip)
         .Field("Ball", &Level17Bark::Ball)
         .Field("Meat", &Level17Bark::Meat)
         .Field("Door", &Level17Bark::Door)
         .Field("Dog", &Level17Bark::Dog)
         .Field("ToDoor", &Level17Bark::ToDoor)
         .Field("AtDoor", &Level17Bark::AtDoor)
         .Field("ToHome", &Level17Bark::ToHome)
         .Field("Nudge", &Level17Bark::Nudge)
         .Field("Wants", &Level17Bark::Wants)
         .Field("DoorLeaf", &Level17Bark::DoorLeaf)
         .Field("Bark", &Level17Bark::Bark)
         .Field("Delay", &Level17Bark::Delay)
         .Field("Every", &Level17Bark::Every)
         .Private("shown", &Level17Bark::shown);
    }

    void Update() override {
        bool dog = Dog->ActiveInScene();
        if (dog && !dogSeen) PlayCue(Bark.Get());  // home it comes, with a bark
        dogSeen = dog;

        auto step = call.Update(Wanted(), DeltaTime(), Delay, Every);
        shown = step.shown;
        if (step.changed) {
            ToDoor->SetActive(step.shown == CallToDoor);
            AtDoor->SetActive(step.shown == CallAtDoor);
            ToHome->SetActive(step.shown == CallToHome);
            Nudge->SetActive(step.shown == CallNudge);
            Wants->SetActive(step.shown == CallWants);
        }
        if (step.sound) Woof();
    }

private:
    int Wanted() const {
        if (Dog->ActiveInScene()) return None;
        int screen = Strip->PageInView();
        // The door opened too early: the dog looks in and wishes for what is still missing.
        if (!Ball->ActiveInScene() || !Meat->ActiveInScene())
            return Door->ActiveInScene() && screen == 2 ? CallWants : None;
        if (!Door->ActiveInScene()) return screen == 2 ? CallAtDoor : CallToDoor;
        if (screen != 0) return CallToHome;
        // Only once the strip is at rest: arriving here brings the dog by itself.
        return Strip->OnAPage() ? CallNudge : None;
    }

    void Woof() {
        PlayCue(Bark.Get());
        if (shown == CallAtDoor && DoorLeaf)
            if (auto* a = DoorLeaf->Get<Animator>()) a->Play("Rattle");
    }

    HeldCall call;
    int shown = None;  // as the call last showed, for the driver
    bool dogSeen = false;
};

// The ball's and the meat's places on the carpet pulse gently; the one whose item is in the bar
// bobs to say "here". A place goes once its item lies on it. Reads only what the scene shows.
class Level17Spots : public Component {
public:
    Ref<GameObject> BallSpot, MeatSpot;  // the outlines on the carpet
    Ref<GameObject> Ball, Meat;          // the ball and the meat lying on the carpet

    static void Describe(Describer<Level17Spots>& d) {
        d.Field("BallSpot", &Level17Spots::BallSpot)
         .Field("MeatSpot", &Level17Spots::MeatSpot)
         .Field("Ball", &Level17Spots::Ball)
         .Field("Meat", &Level17Spots::Meat);
    }

    void Update() override {
        GameObject* bar = Find("Inventory");
        Show(BallSpot.Get(), Ball.Get(), bar && bar->FindChild("ItemBall"));
        Show(MeatSpot.Get(), Meat.Get(), bar && bar->FindChild("ItemMeat"));
    }

private:
    static void Show(GameObject* spot, GameObject* placed, bool held) {
        if (!spot) return;
        bool wanted = !(placed && placed->ActiveInScene());
        if (spot->ActiveSelf() != wanted) spot->SetActive(wanted);
        if (!wanted) return;
        auto* a = spot->Get<Animator>();
        if (!a) return;
        // A hop from a tap on the carpet plays out; then back to the pulse.
        if (held) {
            if (a->Current() != "Here") a->Play("Here");
        } else if (a->Current() == "Here" || !a->Playing()) {
            a->Play("Pulse");
        }
    }
};

void RegisterLevel17(Registry& r) {
    r.Add<Level17>("Level17");
    r.Add<Level17Bark>("Level17Bark");
    r.Add<Level17Spots>("Level17Spots");
}

}  // namespace qm
