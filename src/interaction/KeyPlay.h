#pragma once

namespace qm {

class GameObject;

// How a widget is played without a pointer, for keyboard play (and the game controller, which
// plays the same keys). A component that answers the pointer needs none of this: keyboard play
// stops on it, taps it, and holds it when it answers a drag. A widget that wants other keys says
// so here, so keyboard play never has to know it by name.
class IKeyPlay {
public:
    enum class Enter {
        Tap,    // a press and a release at its centre
        Hold,   // pressed where it is; the arrows move the finger, Enter lets go
        Carry,  // picked up: the ring walks the places it may be dropped, Enter drops it there
    };

    virtual ~IKeyPlay() = default;

    // Whether the ring stops on it at all.
    virtual bool RingStop() const { return true; }
    // What Enter (or Space) on it does.
    virtual Enter OnEnter() const = 0;
    // Carried by keys: whether it may be dropped on `target`, the drag by key ending there.
    virtual bool DropsOn(const GameObject& target) const {
        (void)target;
        return false;
    }
};

}  // namespace qm
