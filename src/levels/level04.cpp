#include <vector>

#include "flow/LevelShell.h"
#include "flow/SoundCue.h"
#include "levels/registry.h"
#include "platform/Animation.h"

namespace qm {

namespace {
void PlayFromStart(const Ref<GameObject>& object, const char* state) {
    Ref<Animator>(object->Get<Animator>())->Play(state, -1, 0);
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
// leaves a mark that stays: the frame hangs more crooked, the nail bends further out and the
// plaster round it cracks, with a creak. The tap that brings the photo down pops the nail out.
// It keeps its own count on purpose: a sway alone told players nothing was happening.
class Level4PhotoNail : public Component {
public:
    Ref<GameObject> Nail;                 // its animator: "Loosen" on each tap, "PopOut" at the fall
    Ref<GameObject> Pin;                  // the part of the nail that bends and comes out
    std::vector<Ref<GameObject>> Cracks;  // one more shown per tap, in order
    Ref<GameObject> Creak, Pop;           // sound cues: each tap, the fall
    float TiltPerTap = -5;                // degrees the frame drops per tap (the fall starts there)
    float NailBendPerTap = -12;
    float NailPullPerTap = 0.12f;         // the head grows as it comes out of the wall
    int TapsToFall = 5;

    static void Describe(Describer<Level4PhotoNail>& d) {
        d.Field("Nail", &Level4PhotoNail::Nail).Field("Pin", &Level4PhotoNail::Pin).Field("Cracks", &Level4PhotoNail::Cracks)
         .Field("Creak", &Level4PhotoNail::Creak).Field("Pop", &Level4PhotoNail::Pop)
         .Field("TiltPerTap", &Level4PhotoNail::TiltPerTap)
         .Field("NailBendPerTap", &Level4PhotoNail::NailBendPerTap)
         .Field("NailPullPerTap", &Level4PhotoNail::NailPullPerTap)
         .Field("TapsToFall", &Level4PhotoNail::TapsToFall)
         .Private("taps", &Level4PhotoNail::taps);
        d.Handler("Tap", &Level4PhotoNail::Tap);
    }

    void Awake() override { restTilt = Owner().rect.localRotation; }

    void Tap() {
        if (taps >= TapsToFall) return;
        ++taps;
        if (taps >= TapsToFall) {
            if (Nail) PlayFromStart(Nail, "PopOut");
            PlayCue(Pop.Get());
            return;
        }
        Owner().rect.localRotation = restTilt + taps * TiltPerTap;
        if (Pin) {
            Pin->rect.localRotation = taps * NailBendPerTap;
            float pull = 1 + taps * NailPullPerTap;
            Pin->SetLocalScale({pull, pull, 1});
        }
        if (Nail) PlayFromStart(Nail, "Loosen");
        if (taps <= static_cast<int>(Cracks.size()) && Cracks[taps - 1]) Cracks[taps - 1]->SetActive(true);
        PlayCue(Creak.Get());
    }

private:
    int taps = 0;
    float restTilt = 0;
};

void RegisterLevel4(Registry& r) {
    r.Add<Level4>("Level4");
    r.Add<Photo1Drop>("Photo1Drop");
    r.Add<Level4PhotoNail>("Level4PhotoNail");
}

}  // namespace qm
