#pragma once

namespace qm {

// A call to the player (a bark bubble, an arrow) chosen anew each frame from what the room
// shows: a choice must hold for `delay` seconds before it is shown, so a room about to move on
// by itself is not talked over, and a shown call repeats every `every` seconds.
class HeldCall {
public:
    // The call that shows now (0: none), and whether it should sound this frame: when it first
    // shows and at each repeat.
    struct Step {
        int shown;
        bool changed;
        bool sound;
    };

    Step Update(int want, double dt, double delay, double every) {
        if (want != wanted) {
            wanted = want;
            held = 0;
        } else {
            held += dt;
        }
        int show = want != 0 && held >= delay ? want : 0;
        if (show != shown) {
            shown = show;
            since = 0;
            return {shown, true, shown != 0};
        }
        if (shown != 0 && (since += dt) >= every) {
            since = 0;
            return {shown, false, true};
        }
        return {shown, false, false};
    }
    int Shown() const { return shown; }

private:
    int shown = 0, wanted = 0;
    double held = 0, since = 0;
};

}  // namespace qm
