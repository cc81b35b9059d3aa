#include <cmath>

#include "flow/LevelShell.h"
#include "flow/SoundCue.h"
#include "interaction/CanvasDrag.h"
#include "interaction/Dragable.h"
#include "levels/registry.h"
#include "engine/Animation.h"
#include "engine/Engine.h"
#include "engine/Physics.h"
#include "engine/Ui.h"

namespace qm {

// The sitting room: three heavy dogs sit on the sofa and the player's dog is behind it. The
// sofa slides only once no dog rests on it, so the dogs are dragged off first; let go, they
// fall under the physics. The level cannot be lost.
class Level18 : public ClassWideLevel<Level18> {
public:
    static void Describe(Describer<Level18>& d) { DescribeShell(d, {.dogOnClick = true}); }
};

// A heavy dog: the free-drag object, kept inside the room's sideways band as well.
class Level18Dragable : public Dragable {
public:
    static void Describe(Describer<Level18Dragable>&) {}

protected:
    Vec2 Limit(Vec2 at) const override {
        at = Dragable::Limit(at);
        if (at.x < -430) at.x = -430;
        if (at.x > 2590) at.x = 2590;
        return at;
    }
};

// Slides sideways between two stops, but only in a drag that began while no dog touched the
// sofa: the test is made once, when the drag begins, so moving the dogs meanwhile changes
// nothing until the next drag.
class Level18Sofa : public Component, public IBeginDrag, public IDrag, public IEndDrag {
public:
    static void Describe(Describer<Level18Sofa>& d) {
        d.Private("canvas", &Level18Sofa::canvas)
         .Private("rectTransform", &Level18Sofa::rectTransform)
         .Private("flag", &Level18Sofa::flag);
    }

    void Awake() override {
        canvas = RequireMainCanvas(Host());
        rectTransform = &Owner();
    }

    void OnBeginDrag(PointerEventData&) override {
        GameObject* sofaColliders = Find("SofaColliders");
        GameObject* dogs = Find("Dogs");
        flag = true;
        // A room without either lets the sofa slide. Every pair is tested, dogs whether shown or not.
        if (!sofaColliders || !dogs) return;
        for (auto& part : sofaColliders->Children()) {
            if (!part->ActiveInScene()) continue;
            BoxCollider2D* box = part->Get<BoxCollider2D>();
            for (auto& dog : dogs->Children())
                if (Host().Physics().Touching(Require(box), Require(dog->Get<CapsuleCollider2D>()))) flag = false;
        }
    }

    void OnDrag(PointerEventData& eventData) override {
        if (!flag) return;
        Vec2 position = rectTransform->AnchoredPosition();
        position.x += CanvasDelta(canvas, eventData).x;
        if (position.x < -170) position.x = -170;
        if (position.x > 170) position.x = 170;
        rectTransform->SetAnchoredPosition(position);
    }

    void OnEndDrag(PointerEventData&) override { flag = false; }

private:
    Ref<Canvas> canvas;
    Ref<GameObject> rectTransform;
    bool flag = false;
};

// A drag that leaves the sofa where it was shows it straining under the dogs (the creak marks
// by its feet, and a creak), so a refused push is seen. Only the sofa's own position is read:
// unmoved at the end of a drag that went sideways means it was held.
class Level18SofaStrain : public Component, public IBeginDrag, public IDrag, public IEndDrag {
public:
    static void Describe(Describer<Level18SofaStrain>& d) {
        d.Private("startX", &Level18SofaStrain::startX).Private("pushed", &Level18SofaStrain::pushed);
    }

    void OnBeginDrag(PointerEventData&) override {
        startX = Owner().AnchoredPosition().x;
        pushed = 0;
    }
    void OnDrag(PointerEventData& eventData) override { pushed += std::abs(eventData.delta.x); }
    void OnEndDrag(PointerEventData&) override {
        if (pushed < kPush || Owner().AnchoredPosition().x != startX) return;
        if (auto* animator = Owner().Get<Animator>()) animator->Play("Strain");
        PlayCue(&Owner());
    }

private:
    static constexpr float kPush = 20;  // screen pixels sideways: less is a wobble, not a push
    float startX = 0;
    float pushed = 0;
};

// Puts the dog in front of everything in the room once the sofa has slid clear of it, so no
// heavy dog let go over it can hide it again, and behind the sofa once more if the sofa comes
// back over it. Only the two rectangles are read.
class Level18DogInFront : public Component {
public:
    Ref<GameObject> Sofa;

    static void Describe(Describer<Level18DogInFront>& d) {
        d.Field("Sofa", &Level18DogInFront::Sofa).Private("behindAt", &Level18DogInFront::behindAt);
    }

    void Start() override { behindAt = Owner().SiblingIndex(); }

    void Update() override {
        if (!Sofa || !Owner().Parent()) return;
        bool clear = Right(*Sofa) <= Left(Owner());
        int front = Owner().Parent()->ChildCount() - 1;
        if (clear && Owner().SiblingIndex() != front) {
            behindAt = Owner().SiblingIndex();
            Owner().SetSiblingIndex(front);
        } else if (!clear && Owner().SiblingIndex() != behindAt) {
            Owner().SetSiblingIndex(behindAt);
        }
    }

private:
    static float Left(const GameObject& o) { return o.AnchoredPosition().x - o.Size().x * o.rect.pivot.x; }
    static float Right(const GameObject& o) { return o.AnchoredPosition().x + o.Size().x * (1 - o.rect.pivot.x); }

    int behindAt = 0;
};

void RegisterLevel18(Registry& r) {
    r.Add<Level18DogInFront>("Level18DogInFront");
    r.Add<Level18SofaStrain>("Level18SofaStrain");
    r.Add<Level18>("Level18");
    r.Add<Level18Dragable>("Level18Dragable");
    r.Add<Level18Sofa>("Level18Sofa");
}

}  // namespace qm
