#include <algorithm>
#include <cmath>
#include <vector>

#include "flow/LevelShell.h"
#include "flow/SoundCue.h"
#include "levels/registry.h"
#include "engine/Animation.h"
#include "engine/Ui.h"

namespace qm {

namespace {
void PlayFromStart(const Ref<GameObject>& object, const char* state) {
    Require(object->Get<Animator>()).Play(state);
}
}  // namespace

// Three photos over the sofa. The first hangs on a loose nail: the fifth tap brings it down
// behind the sofa, which wakes the dog sleeping there.
class Level4 : public StandardLevel {
public:
    Ref<GameObject> Photo1, Photo2, Photo3;  // animators: "Photo1" and "Photo1Drop", "Photo2", "Photo3"
    Ref<GameObject> Dog;                     // animator: "Dog", which brings it up over the sofa

    static void Describe(Describer<Level4>& d) {
        DescribeShell(d, {.dogOnClick = true, .gameOverOnClick = true});
        d.Field("Photo1", &Level4::Photo1).Field("Photo2", &Level4::Photo2).Field("Photo3", &Level4::Photo3)
         .Field("Dog", &Level4::Dog)
         .Private("count1", &Level4::count1).Private("count2", &Level4::count2).Private("count3", &Level4::count3)
         .Private("drop", &Level4::drop);
        d.Handler("Photo1Click", &Level4::Photo1Click)
         .Handler("Photo2Click", &Level4::Photo2Click)
         .Handler("Photo3Click", &Level4::Photo3Click);
    }

    void Photo1Click() {
        if (drop) return;
        ++count1;
        if (count1 >= 5) {
            PlayFromStart(Photo1, "Photo1Drop");
            PlayFromStart(Dog, "Dog");
            drop = true;
        } else {
            PlayFromStart(Photo1, "Photo1");
        }
    }

    void Photo2Click() {
        ++count2;
        PlayFromStart(Photo2, "Photo2");
    }

    void Photo3Click() {
        ++count3;
        PlayFromStart(Photo3, "Photo3");
    }

private:
    int count1 = 0, count2 = 0, count3 = 0;
    bool drop = false;
};

// Plays the first photo's wobble for a button of its own.
class Photo1Drop : public Component {
public:
    Ref<GameObject> Photo1;

    static void Describe(Describer<Photo1Drop>& d) {
        d.Field("Photo1", &Photo1Drop::Photo1).Handler("Photo1OnClick", &Photo1Drop::Photo1OnClick);
    }

    void Photo1OnClick() { PlayFromStart(Photo1, "Photo1"); }
};

// Sits on photo 1 beside the controller's handler and counts the taps itself, so every tap
// leaves a mark that stays: the frame hangs more crooked and slips down the nail, the nail bends
// further out and the plaster round it cracks, with a creak. After the fourth the frame trembles
// on the nail's tip. The tap that brings the photo down pops the nail out.
// It keeps its own count on purpose: a sway alone told players nothing was happening.
class Level4PhotoNail : public Component {
public:
    Ref<GameObject> Nail;                 // its animator: "Loosen" each tap, "Twitch" when pointed at, "PopOut" at the fall
    Ref<GameObject> Pin;                  // the part of the nail that bends and comes out
    Ref<GameObject> Frame;                // trembles once the next tap brings it down
    std::vector<Ref<GameObject>> Cracks;  // one more shown per tap, in order
    Ref<GameObject> Creak, Pop;           // sound cues: each tap, the fall
    float TiltPerTap = -8;                // degrees the frame drops per tap (the fall starts there)
    float SlipPerTap = -6;                // canvas units the string slides down the nail per tap
    float NailBendPerTap = -15;
    float NailPullPerTap = 0.2f;          // the head grows as it comes out of the wall
    float Tremble = 2.5f;                 // degrees either way, on the last tap before the fall
    int TapsToFall = 5;

    static void Describe(Describer<Level4PhotoNail>& d) {
        d.Field("Nail", &Level4PhotoNail::Nail).Field("Pin", &Level4PhotoNail::Pin).Field("Frame", &Level4PhotoNail::Frame)
         .Field("Cracks", &Level4PhotoNail::Cracks)
         .Field("Creak", &Level4PhotoNail::Creak).Field("Pop", &Level4PhotoNail::Pop)
         .Field("TiltPerTap", &Level4PhotoNail::TiltPerTap)
         .Field("SlipPerTap", &Level4PhotoNail::SlipPerTap)
         .Field("NailBendPerTap", &Level4PhotoNail::NailBendPerTap)
         .Field("NailPullPerTap", &Level4PhotoNail::NailPullPerTap)
         .Field("Tremble", &Level4PhotoNail::Tremble)
         .Field("TapsToFall", &Level4PhotoNail::TapsToFall)
         .Private("taps", &Level4PhotoNail::taps);
        d.Handler("Tap", &Level4PhotoNail::Tap).Handler("Nudge", &Level4PhotoNail::Nudge);
    }

    void Awake() override {
        restTilt = Owner().rect.localRotation;
        restPos = Owner().AnchoredPosition();
    }

    void Tap() {
        if (taps >= TapsToFall) return;
        ++taps;
        if (taps >= TapsToFall) {
            if (Nail) PlayFromStart(Nail, "PopOut");
            PlayCue(Pop.Get());
            return;
        }
        Owner().rect.localRotation = restTilt + taps * TiltPerTap;
        Owner().SetAnchoredPosition({restPos.x, restPos.y + taps * SlipPerTap});
        if (Pin) {
            Pin->rect.localRotation = taps * NailBendPerTap;
            float pull = 1 + taps * NailPullPerTap;
            Pin->SetLocalScale({pull, pull, 1});
        }
        if (Nail) PlayFromStart(Nail, "Loosen");
        if (taps <= static_cast<int>(Cracks.size()) && Cracks[taps - 1]) Cracks[taps - 1]->SetActive(true);
        PlayCue(Creak.Get());
    }

    // Something else in the room points at the nail: it twitches, until it has fallen.
    void Nudge() {
        if (taps < TapsToFall && Nail) PlayFromStart(Nail, "Twitch");
    }

    void Update() override {
        if (taps != TapsToFall - 1 || !Frame) return;
        auto* sway = Owner().Get<Animator>();
        if (sway && sway->Playing()) return;  // the tap's own sway has the frame
        Frame->rect.localRotation = Tremble * static_cast<float>(std::sin(Time() * 28));
    }

private:
    int taps = 0;
    float restTilt = 0;
    Vec2 restPos;
};

// The sofa is too heavy to shift: a drag makes it strain a little after the finger and settle
// back where it stood, with a creak, and the z flies from behind it to the loose nail. It never
// moves far enough to show what is behind it.
class Level4SofaStrain : public Component, public IBeginDrag, public IDrag, public IEndDrag {
public:
    Ref<GameObject> Pointer;  // its animator: "Drift", the z to the nail
    Ref<GameObject> Photo;    // carries Level4PhotoNail, whose nail twitches
    Ref<GameObject> Creak;    // sound cue
    float Give = 0.12f;       // share of the finger's travel the sofa follows
    float MaxSide = 18, MaxDown = 8, MaxUp = 4;  // canvas units
    float Settle = 0.3f;      // seconds back to rest

    static void Describe(Describer<Level4SofaStrain>& d) {
        d.Field("Pointer", &Level4SofaStrain::Pointer).Field("Photo", &Level4SofaStrain::Photo)
         .Field("Creak", &Level4SofaStrain::Creak).Field("Give", &Level4SofaStrain::Give)
         .Field("MaxSide", &Level4SofaStrain::MaxSide).Field("MaxDown", &Level4SofaStrain::MaxDown)
         .Field("MaxUp", &Level4SofaStrain::MaxUp).Field("Settle", &Level4SofaStrain::Settle)
         .Private("strains", &Level4SofaStrain::strains);
    }

    void Awake() override {
        rest = Owner().AnchoredPosition();
        if (GameObject* canvasObject = Find("MainCanvas")) canvas = canvasObject->Get<Canvas>();
    }

    void OnBeginDrag(PointerEventData&) override {
        ++strains;
        pulled = {};
        settling = -1;
        PlayCue(Creak.Get());
        if (Pointer && Pointer->ActiveInScene()) PlayFromStart(Pointer, "Drift");
        if (Photo)
            if (auto* nail = Photo->Get<Level4PhotoNail>()) nail->Nudge();
    }

    void OnDrag(PointerEventData& eventData) override {
        float scale = canvas && canvas->ScaleFactor() > 0 ? canvas->ScaleFactor() : 1;
        pulled.x += eventData.delta.x / scale;
        pulled.y += eventData.delta.y / scale;
        Vec2 give{std::clamp(pulled.x * Give, -MaxSide, MaxSide), std::clamp(pulled.y * Give, -MaxDown, MaxUp)};
        Owner().SetAnchoredPosition({rest.x + give.x, rest.y + give.y});
        Owner().rect.localRotation = -give.x * 0.1f;  // leans into the push
    }

    void OnEndDrag(PointerEventData&) override {
        from = Owner().AnchoredPosition();
        fromTilt = Owner().rect.localRotation;
        settling = 0;
    }

    void Update() override {
        if (settling < 0) return;
        settling += static_cast<float>(DeltaTime());
        float t = Settle > 0 ? std::min(settling / Settle, 1.0f) : 1.0f;
        float k = (1 - t) * (1 - t);
        Owner().SetAnchoredPosition({rest.x + (from.x - rest.x) * k, rest.y + (from.y - rest.y) * k});
        Owner().rect.localRotation = fromTilt * k;
        if (t >= 1) settling = -1;
    }

private:
    int strains = 0;
    Vec2 rest, pulled, from;
    float fromTilt = 0;
    float settling = -1;  // seconds since the finger let go, or -1 at rest
    Ref<Canvas> canvas;
};

void RegisterLevel4(Registry& r) {
    r.Add<Level4>("Level4");
    r.Add<Photo1Drop>("Photo1Drop");
    r.Add<Level4PhotoNail>("Level4PhotoNail");
    r.Add<Level4SofaStrain>("Level4SofaStrain");
}

}  // namespace qm
