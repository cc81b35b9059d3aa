#include "flow/LevelShell.h"
#include "interaction/DragDrop.h"
#include "interaction/PageSwiper.h"
#include "interaction/PickUp.h"
#include "levels/registry.h"
#include "flow/SoundCue.h"
#include "platform/Animation.h"

namespace qm {

// The house of three screens: a photo that comes loose after many presses hides the key to
// the front door's lock; the leash goes back on its hook by the door. With the leash in place
// and the door open, the dog has come in the next time the first screen is reached.
// The pillow is of no use, and the level cannot be lost.
class Level20 : public ClassWideLevel<Level20> {
public:
    Ref<GameObject> GameObjectLeash;  // the leash on its hook, hidden until it is hung there
    Ref<GameObject> GameObjectDoor;   // the door as it must stand for the dog to come in
    Ref<GameObject> GameObjectDog;
    Ref<GameObject> DoorLock;
    Ref<GameObject> GameObjectPhoto;  // its animator has the states "Photo" and "PhotoDrop"

    static void Describe(Describer<Level20>& d) {
        // The page comes between the shell's own references and its panels.
        DescribeShellFields(d);
        d.Private("page", &Level20::page);
        DescribePanels(d);
        d.Handler("DogOnClick", &Level20::DogOnClick);
        d.Field("GameObjectLeash", &Level20::GameObjectLeash)
         .Field("GameObjectDoor", &Level20::GameObjectDoor)
         .Field("GameObjectDog", &Level20::GameObjectDog)
         .Field("DoorLock", &Level20::DoorLock)
         .Field("GameObjectPhoto", &Level20::GameObjectPhoto)
         .Private("flag", &Level20::flag)
         .Private("count", &Level20::count);
        d.Handler("PhotoOnClick", &Level20::PhotoOnClick)
         .Handler("PhotoDrop", &Level20::PhotoDrop)
         .Handler("PillowOnClick", &Level20::PillowOnClick)
         .Handler("KeyOnClick", &Level20::KeyOnClick)
         .Handler("LeashOnClick", &Level20::LeashOnClick);
    }

    // Only the current level listens; the page first, and let go of in the same order.
    void OnEnable() override {
        PageSwiper::TriggerPageChanged.Subscribe(this, &Level20::TriggerPageChanged);
        DragDrop::TriggerItemDrop.Subscribe(this, &Level20::TriggerItemDrop);
    }
    void OnDisable() override {
        PageSwiper::TriggerPageChanged.Unsubscribe(this, &Level20::TriggerPageChanged);
        DragDrop::TriggerItemDrop.Unsubscribe(this, &Level20::TriggerItemDrop);
    }

    // Four presses only count; the next five swing the photo, each from the start; the tenth
    // lets it drop.
    void PhotoOnClick() {
        ++count;
        if (count >= 10) {
            PhotoDrop();
            return;
        }
        if (count >= 5) Ref<Animator>(GameObjectPhoto->Get<Animator>())->Play("Photo", -1, 0);
    }

    // Once, and not before the photo has been pressed a few times, wherever it is called from.
    void PhotoDrop() {
        if (flag || count < 3) return;
        flag = true;
        Ref<Animator>(GameObjectPhoto->Get<Animator>())->PlayIfNotPlaying("PhotoDrop");
    }

    // The scene decides whether the tapped thing leaves the room.
    void PillowOnClick() { PickUp(*this, "Pillow", MainCanvas, Inventory); }
    void KeyOnClick() { PickUp(*this, "Key", MainCanvas, Inventory); }
    void LeashOnClick() { PickUp(*this, "Leash", MainCanvas, Inventory); }

private:
    void TriggerItemDrop(GameObject* GameObjectItem, GameObject* GameObjectDrop) {
        const std::string& target = GameObjectDrop->Name();
        const std::string& item = GameObjectItem->Name();
        if (target == "Lock" && item == "ItemKey") {
            Destroy(GameObjectItem);
            DoorLock->SetActive(false);
        } else if (target == "Drop" && item == "ItemLeash") {
            Destroy(GameObjectItem);
            GameObjectLeash->SetActive(true);
        }
    }

    // Decided only when the strip comes to rest on a page, never at the moment of a drop.
    void TriggerPageChanged(int newPage) {
        page = newPage;
        if (page == 0 && GameObjectLeash->ActiveInScene() && GameObjectDoor->ActiveInScene() &&
            !GameObjectDog->ActiveInScene())
            GameObjectDog->SetActive(true);
    }

    int page = 0;
    bool flag = false;
    int count = 0;
};

// The first few presses on the photo move nothing of the photo itself, so the frame creaks on
// its nail and the key's bow under it glints: the player sees the press was heard and where
// the key is. It counts its own presses; from the fifth on the photo's own swing answers.
class Level20PhotoCreak : public Component {
public:
    Ref<GameObject> Glint;  // its animator flashes a spark on the key ("Flash")

    static void Describe(Describer<Level20PhotoCreak>& d) {
        d.Field("Glint", &Level20PhotoCreak::Glint).Private("presses", &Level20PhotoCreak::presses);
        d.Handler("Press", &Level20PhotoCreak::Press);
    }

    void Press() {
        if (++presses > 4) return;
        PlayCue(&Owner());
        if (Glint && Glint->ActiveInScene())
            if (auto* animator = Glint->Get<Animator>()) animator->Play("Flash");
    }

private:
    int presses = 0;
};

// The dog's basket already has its cushion: the pillow let go on it gets a plain "no" (the
// basket shakes its head and a bubble says so), the one place a player is sure to try it.
class Level20PillowNotHere : public Component {
public:
    static void Describe(Describer<Level20PillowNotHere>& d) { d.Private("refused", &Level20PillowNotHere::refused); }

    void OnEnable() override { DragDrop::TriggerItemDrop.Subscribe(this, &Level20PillowNotHere::Dropped); }
    void OnDisable() override { DragDrop::TriggerItemDrop.Unsubscribe(this, &Level20PillowNotHere::Dropped); }

private:
    void Dropped(GameObject* item, GameObject* drop) {
        if (drop != &Owner() || item->Name() != "ItemPillow") return;
        ++refused;
        if (auto* animator = Owner().Get<Animator>()) animator->Play("NotHere");
        PlayCue(&Owner());
    }

    int refused = 0;
};

void RegisterLevel20(Registry& r) {
    r.Add<Level20PillowNotHere>("Level20PillowNotHere");
    r.Add<Level20>("Level20");
    r.Add<Level20PhotoCreak>("Level20PhotoCreak");
}

}  // namespace qm
