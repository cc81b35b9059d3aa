#pragma once
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "engine/EventSystem.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace qm {

class Engine;
class GameObject;

// Play without a pointer. A ring marks one element the player could tap or drag; the keys move
// it and act on it by playing the finger the element expects through the real event system, so
// a room cannot tell a key from a tap:
//   tab, shift+tab      next / previous element in reading order (rows top to bottom, then left to right)
//   left right up down  the nearest element that way
//   return, space       tap it; an inventory item is picked up instead, and the ring walks the drop
//                       targets and the strip's other pages until return drops it there
//   pageup, pagedown    swipe the strip of a room of several screens to the previous / next page
//   escape              put back what is carried; otherwise the back key
// A free-drag object is held by return, moved by the arrows and let go by return. Which element
// is a stop and what return does on it, each widget says (interaction/KeyPlay.h).
class KeyboardPlay {
public:
    explicit KeyboardPlay(Engine& engine);
    ~KeyboardPlay();

    // The key names it knows, the driver's `key NAME` words.
    static const std::vector<std::string>& KeyNames();
    // False for a name it does not know. Keys that come while a finger is still being played are
    // dropped, as a finger cannot do two things at once.
    bool Key(const std::string& name);
    // At the start of a frame: the finger's next step, if one is being played.
    void BeforeFrame();
    // Before the frame is drawn: the ring follows its element.
    void BeforeDraw();
    // Once the frame is over: what the frame removed is gone from the ring too.
    void AfterFrame();
    // A finger is being played out (a tap, a drop, a swipe) over the next frames.
    bool Busy() const { return !steps.empty(); }
    // Something is carried, waiting for a target.
    bool Carrying() const { return carry != Carry::None; }
    // The real pointer was used: the ring goes until the next key.
    void PointerUsed();

    // What the ring is on, for the driver and tests: null for nothing or a page of the strip.
    GameObject* Focused() const;
    bool RingShown() const { return shown; }

private:
    struct Target {
        Ref<GameObject> object;  // empty for a page of the strip
        int page = 0;            // -1 / +1: the previous / next page of the strip
        Rect rect;               // viewport pixels, y down; what the ring goes round
        Vec2 probe;              // where the finger goes
    };
    struct Action {
        PointerAction action;
        Vec2 at;  // viewport pixels, y down
    };
    enum class Carry { None, Item, Free };

    std::vector<Target> Targets() const;  // what the ring walks now, in reading order
    std::vector<Target> Elements() const;
    GameObject* OpenPopup(GameObject*& layer) const;
    std::vector<Target> DropTargets() const;
    bool Reachable(GameObject& o, Target& t) const;
    GameObject* Swiper() const;
    std::optional<Vec2> SwipeStart(GameObject* strip) const;
    bool Swipe(int direction);
    bool StripMoving() const;
    void Move(int step);              // through the reading order
    void MoveTowards(Vec2 direction);  // the nearest target that way
    void Activate();
    void Cancel();
    void Nudge(Vec2 direction);
    void Path(Vec2 from, Vec2 to, bool withDown, bool withUp);
    void Focus(const Target& t);
    int FocusIndex(const std::vector<Target>& list) const;
    void BuildRings();
    void PlaceRing(GameObject* ring, const Rect* r);
    void Settle();

    Engine& engine;
    bool shown = false;
    Target focus;
    bool focusValid = false;
    bool settling = false;  // a swipe was played; the strip may still be sliding
    Carry carry = Carry::None;
    Ref<GameObject> carried;
    Vec2 freeStart, freeAt;
    std::deque<std::vector<Action>> steps;
    Ref<GameObject> ring, carryRing;
};

}  // namespace qm
