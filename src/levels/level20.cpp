#include "flow/LevelShell.h"
#include <algorithm>

#include "interaction/DragDrop.h"
#include "interaction/HeldCall.h"
#include "interaction/PageSwiper.h"
#include "interaction/PickUp.h"
#include "levels/registry.h"
#include "flow/SoundCue.h"
#include "engine/Animation.h"
#include "engine/Ui.h"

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
    Level20() {
        ListenWhileEnabled(PageSwiper::TriggerPageChanged, &Level20::TriggerPageChanged);
        ListenWhileEnabled(DragDrop::TriggerItemDrop, &Level20::TriggerItemDrop);
    }

    // Four presses only count; the next five swing the photo, each from the start; the tenth
    // lets it drop.
    void PhotoOnClick() {
        ++count;
        if (count >= 10) {
            PhotoDrop();
            return;
        }
        if (count >= 5) Require(GameObjectPhoto->Get<Animator>()).Play("Photo");
    }

    // Once, and not before the photo has been pressed a few times, wherever it is called from.
    void PhotoDrop() {
        if (flag || count < 3) return;
        flag = true;
        Require(GameObjectPhoto->Get<Animator>()).PlayIfNotPlaying("PhotoDrop");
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

// Every press on the photo until it drops leaves a mark that stays, from the very first: the
// frame hangs plainly more crooked on its nail, the key behind it slides well out under the
// raised corner, a crack in the plaster grows from the nail, and plaster dust puffs from the
// corner. Small steps read as a wobble that came to nothing, so each one is big. A swing alone from the
// fifth press told players nothing about the four before, nor that the presses add up. The idle
// twinkle on the key stops at the first press so it is not taken for the answer. It counts its
// own presses; the frame rights itself as it drops, to lie flat against the skirting.
class Level20PhotoCreak : public Component {
public:
    Ref<GameObject> Glint;    // its animator puffs the dust ("Flash")
    Ref<GameObject> Picture;  // the frame, turned about its nail
    Ref<GameObject> KeyPeek;  // the key behind it, inside the photo's hit area all the way
    Ref<GameObject> Twinkle;  // the idle twinkle; its animator has "Still"
    Ref<GameObject> Crack;    // the plaster crack from the nail, grown to full size by the last press
    float TiltPerPress = -7.5f;    // degrees, clockwise: the left corner rides up
    float SlideXPerPress = -14, SlideYPerPress = -6;
    int PressesToDrop = 10;
    int CreakingPresses = 4;       // after these the photo's own swing is heard and seen

    static void Describe(Describer<Level20PhotoCreak>& d) {
        d.Field("Glint", &Level20PhotoCreak::Glint)
         .Field("Picture", &Level20PhotoCreak::Picture)
         .Field("KeyPeek", &Level20PhotoCreak::KeyPeek)
         .Field("Twinkle", &Level20PhotoCreak::Twinkle)
         .Field("Crack", &Level20PhotoCreak::Crack)
         .Field("TiltPerPress", &Level20PhotoCreak::TiltPerPress)
         .Field("SlideXPerPress", &Level20PhotoCreak::SlideXPerPress)
         .Field("SlideYPerPress", &Level20PhotoCreak::SlideYPerPress)
         .Field("PressesToDrop", &Level20PhotoCreak::PressesToDrop)
         .Field("CreakingPresses", &Level20PhotoCreak::CreakingPresses)
         .Private("presses", &Level20PhotoCreak::presses);
        d.Handler("Press", &Level20PhotoCreak::Press);
    }

    void Awake() override {
        if (Picture) restTilt = Picture->rect.localRotation;
        if (KeyPeek) keyRest = KeyPeek->AnchoredPosition();
    }

    void Press() {
        ++presses;
        if (presses == 1 && Twinkle && Twinkle->ActiveInScene())
            if (auto* animator = Twinkle->Get<Animator>()) animator->Play("Still");
        if (presses >= PressesToDrop) {
            if (presses == PressesToDrop && Picture) Picture->rect.localRotation = restTilt;
            return;
        }
        if (Picture) Picture->rect.localRotation = restTilt + presses * TiltPerPress;
        // The key is left where it is once it has been taken.
        if (KeyPeek && KeyPeek->ActiveSelf())
            KeyPeek->SetAnchoredPosition({keyRest.x + presses * SlideXPerPress, keyRest.y + presses * SlideYPerPress});
        if (Crack) {
            float grown = std::min(1.0f, float(presses) / float(std::max(1, PressesToDrop - 1)));
            Crack->SetActive(true);
            Crack->rect.localScale = {grown, grown, 1};
        }
        if (Glint && Glint->ActiveInScene())
            if (auto* animator = Glint->Get<Animator>()) animator->Play("Flash");
        if (presses <= CreakingPresses) PlayCue(&Owner());
    }

private:
    int presses = 0;
    float restTilt = 0;
    Vec2 keyRest;
};

// The photo jiggles as soon as the finger is on it, so a drag or a rub that starts there (and
// goes on to turn the page, as any drag off the door does) is seen to touch it too.
class Level20PhotoJiggle : public Component, public IPointerDown {
public:
    Ref<GameObject> Art;  // its animator: "Nudge"

    static void Describe(Describer<Level20PhotoJiggle>& d) { d.Field("Art", &Level20PhotoJiggle::Art); }

    void OnPointerDown(PointerEventData&) override {
        if (Art && Art->ActiveInScene())
            if (auto* animator = Art->Get<Animator>()) animator->Play("Nudge");
    }
};

// The dog's basket already has its cushion: the pillow let go on it gets a plain "no" (the
// basket shakes its head and a bubble says so), the one place a player is sure to try it.
class Level20PillowNotHere : public Component {
public:
    static void Describe(Describer<Level20PillowNotHere>& d) { d.Private("refused", &Level20PillowNotHere::refused); }

    Level20PillowNotHere() { ListenWhileEnabled(DragDrop::TriggerItemDrop, &Level20PillowNotHere::Dropped); }

private:
    void Dropped(GameObject* item, GameObject* drop) {
        if (drop != &Owner() || item->Name() != "ItemPillow") return;
        ++refused;
        if (auto* animator = Owner().Get<Animator>()) animator->Play("NotHere");
        PlayCue(&Owner());
    }

    int refused = 0;
};

// Calls the player back to the living room once the leash hangs by the open door, and keeps
// calling until the dog has come in: away from the first screen a bubble barks with an arrow
// back and the first page dot glows; on the first screen at rest a hand nudges the screen (the
// dog comes as the strip settles). With the door open but the hook empty, the leash's outline
// by the hook pulses instead. It only reads what the room shows; the dog is the controller's.
class Level20Bark : public Component {
public:
    Ref<PageSwiper> Strip;  // the room's strip: which screen is in view, and whether it is at rest
    Ref<GameObject> Leash, Door, Dog;  // the leash on its hook, the open door, the dog on the rug
    Ref<GameObject> ToHome;     // bubble, arrow back and the first dot's glow
    Ref<GameObject> Nudge;      // a hand moving the first screen a little
    Ref<GameObject> HookPulse;  // the leash's outline on the hook, glowing
    Ref<GameObject> Bark;       // the bark's sound
    // A call waits this long first, so a strip that is about to bring the dog is not talked over.
    float Delay = 0.5f;
    float Every = 4;  // seconds between barks while a call stands

    enum Call { None, CallToHome, CallNudge, CallHook };

    static void Describe(Describer<Level20Bark>& d) {
        d.Field("Strip", &Level20Bark::Strip)
         .Field("Leash", &Level20Bark::Leash)
         .Field("Door", &Level20Bark::Door)
         .Field("Dog", &Level20Bark::Dog)
         .Field("ToHome", &Level20Bark::ToHome)
         .Field("Nudge", &Level20Bark::Nudge)
         .Field("HookPulse", &Level20Bark::HookPulse)
         .Field("Bark", &Level20Bark::Bark)
         .Field("Delay", &Level20Bark::Delay)
         .Field("Every", &Level20Bark::Every)
         .Private("shown", &Level20Bark::shown);
    }

    void Update() override {
        bool dog = Dog->ActiveInScene();
        if (dog && !dogSeen) PlayCue(Bark.Get());  // in it comes, with a bark
        dogSeen = dog;

        auto step = call.Update(Wanted(), DeltaTime(), Delay, Every);
        shown = step.shown;
        if (step.changed) {
            ToHome->SetActive(step.shown == CallToHome);
            Nudge->SetActive(step.shown == CallNudge);
            HookPulse->SetActive(step.shown == CallHook);
        }
        // The empty hook only glows: the dog is not yet at the door to bark.
        if (step.sound && step.shown != CallHook) PlayCue(Bark.Get());
    }

private:
    int Wanted() const {
        if (Dog->ActiveInScene() || !Door->ActiveInScene()) return None;
        if (!Leash->ActiveInScene()) return CallHook;
        if (Strip->PageInView() != 0) return CallToHome;
        // Only once the strip is at rest: arriving here brings the dog by itself.
        return Strip->OnAPage() ? CallNudge : None;
    }

    HeldCall call;
    int shown = None;  // as the call last showed, for the driver
    bool dogSeen = false;
};

void RegisterLevel20(Registry& r) {
    r.Add<Level20PillowNotHere>("Level20PillowNotHere");
    r.Add<Level20>("Level20");
    r.Add<Level20PhotoCreak>("Level20PhotoCreak");
    r.Add<Level20PhotoJiggle>("Level20PhotoJiggle");
    r.Add<Level20Bark>("Level20Bark");
}

}  // namespace qm
