#include <cstdint>
#include <string>

#include "flow/LevelShell.h"
#include "flow/SoundCue.h"
#include "interaction/PickUp.h"
#include "levels/registry.h"
#include "engine/Animation.h"

namespace qm {

// The playroom: the dog hides in the big cardboard box and only jumps out once the box has been
// rocked ten times. The basket of balls and the wall hoop (a ball drop target of its own) are
// play, not part of the puzzle; the plush toy tucked into the dog bed is the wrong guess.
class Level6 : public StandardLevel {
public:
    Ref<GameObject> Box;  // its animator has the state "Box"
    Ref<GameObject> Dog;  // its animator has the state "Dog"

    static void Describe(Describer<Level6>& d) {
        DescribeShell(d, {.dogOnClick = true, .gameOverOnClick = true});
        d.Field("Box", &Level6::Box).Field("Dog", &Level6::Dog).Private("count", &Level6::count);
        d.Handler("BoxOnClick", &Level6::BoxOnClick).Handler("BallOnClick", &Level6::BallOnClick);
    }

    // Every tap rocks the box again from the start; the tenth also lets the dog out, once.
    void BoxOnClick() {
        ++count;
        Require(Box->Get<Animator>()).Play("Box");
        if (count == 10) Require(Dog->Get<Animator>()).Play("Dog");
    }

    // The basket never runs out: each tap hands over another ball.
    void BallOnClick() { PickUp(*this, "Ball", MainCanvas, Inventory); }

private:
    int32_t count = 0;
};

// Rocking alone looked like nothing happened, so the box wears out as the taps add up, and every
// tap leaves something new that stays: each jolts it harder, the tape's corner lifts and peels,
// the front tears, the flaps lift, the tape hangs loose, a second tear opens, and near the end a
// nose and then two paws show at the rim. It counts the taps on its own, bound beside BoxOnClick on
// the same button, and its "TapN" states hold the whole look of the box after tap N, so a tap
// never leaves the wear half-drawn. The glimpses take no taps: the dog is found only once out.
class Level6BoxWear : public Component {
public:
    Ref<GameObject> Body;  // the drawn box; its animator has "Tap1" … "Tap10"
    Ref<GameObject> Thud, Rustle, Creak, Whine, Bark;  // one cue each

    static void Describe(Describer<Level6BoxWear>& d) {
        d.Field("Body", &Level6BoxWear::Body)
         .Field("Thud", &Level6BoxWear::Thud)
         .Field("Rustle", &Level6BoxWear::Rustle)
         .Field("Creak", &Level6BoxWear::Creak)
         .Field("Whine", &Level6BoxWear::Whine)
         .Field("Bark", &Level6BoxWear::Bark)
         .Private("taps", &Level6BoxWear::taps);
        d.Handler("Tap", &Level6BoxWear::Tap);
    }

    static constexpr int32_t kOut = 10;  // the tap that lets the dog out

    // After the tenth the box stays as worn as it got and only thuds.
    void Tap() {
        ++taps;
        const int32_t look = taps < kOut ? taps : kOut;
        if (Body)
            if (auto* animator = Body->Get<Animator>()) animator->Play("Tap" + std::to_string(look));
        PlayCue(Thud.Get());
        PlayCue(ExtraCue(taps));
    }

private:
    // What the wear of this tap sounds like besides the thud: tape and tears, flaps, a whine, the bark.
    GameObject* ExtraCue(int32_t tap) const {
        switch (tap) {
        case 1: case 2: case 3: case 6: case 7: return Rustle.Get();
        case 4: case 5: return Creak.Get();
        case 8: case 9: return Whine.Get();
        case kOut: return Bark.Get();
        default: return nullptr;
        }
    }
    int32_t taps = 0;
};

// The hoop's answer to a ball: it is the object the hoop's drop target shows, so each ball that
// goes in turns it on, and it shows the ball in the net, bounces the net, bursts a few small stars
// with a whoosh and a soft chime, then switches itself off (its "Swish" ends so) for the next
// ball. The cheer is kept small and the box twitches at it, tail tip flicking, so a player
// looks back at the box instead of throwing more balls.
class Level6HoopSwish : public Component {
public:
    Ref<GameObject> Ball;   // the ball in the net; its animator has "Bounce"
    Ref<GameObject> Chime;  // the stars, with the chime's cue
    Ref<GameObject> Box;    // its animator has "Twitch"

    static void Describe(Describer<Level6HoopSwish>& d) {
        d.Field("Ball", &Level6HoopSwish::Ball).Field("Chime", &Level6HoopSwish::Chime).Field("Box", &Level6HoopSwish::Box)
         .Private("swishes", &Level6HoopSwish::swishes);
    }

    void OnEnable() override {
        ++swishes;
        if (Ball) {
            Ball->SetActive(true);
            if (auto* animator = Ball->Get<Animator>()) animator->Play("Bounce");
        }
        if (auto* animator = Owner().Get<Animator>()) animator->Play("Swish");
        PlayCue(&Owner());
        PlayCue(Chime.Get());
        if (Box)
            if (auto* animator = Box->Get<Animator>()) animator->Play("Twitch");
    }

private:
    int32_t swishes = 0;
};

void RegisterLevel6(Registry& r) {
    r.Add<Level6>("Level6");
    r.Add<Level6BoxWear>("Level6BoxWear");
    r.Add<Level6HoopSwish>("Level6HoopSwish");
}

}  // namespace qm
