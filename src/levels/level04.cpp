#include "flow/LevelShell.h"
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

void RegisterLevel4(Registry& r) {
    r.Add<Level4>("Level4");
    r.Add<Photo1Drop>("Photo1Drop");
}

}  // namespace qm
