#pragma once
#include <vector>

#include "Component.h"
#include "Math.h"
#include "Object.h"

namespace qm {

class Engine;
class GameObject;

enum class PointerAction { Down, Move, Up };

// Pointer routing: one finger, queued as it arrives and handed out at the start of a frame.
// A press goes to the front-most UI element under the finger, bubbling up to the first
// ancestor that implements the event's interface. A drag begins once the finger has moved
// kDragThreshold pixels from the press; a click needs the release over the pressed object
// and no drag of something else in between.
class EventSystem {
public:
    // Pixels the pointer must travel from the press before a drag begins.
    static constexpr float kDragThreshold = 5;

    explicit EventSystem(Engine& engine) : engine(engine) {}

    // Who a press or a drag that lands on `top` goes to: the first object from it up that
    // handles the press (or click), or the drag; nullptr when none does.
    static GameObject* PressReceiver(GameObject* top);
    static GameObject* DragReceiver(GameObject* top);

    // Screen pixels, y up.
    void Queue(PointerAction action, Vec2 screen) { queue.push_back({action, screen}); }
    // Handles everything queued since the last frame, in order.
    void ProcessQueue();

    // Every UI element under a screen point (y up), front-most first.
    std::vector<GameObject*> RaycastAll(Vec2 screen) const;

    bool PointerHeld() const { return pointer.held; }
    GameObject* DraggedObject() const { return pointer.dragging ? pointer.dragTarget.Get() : nullptr; }

private:
    struct PointerState {
        bool held = false;
        bool dragging = false;
        bool clickEligible = false;
        Vec2 pressPosition, lastPosition;
        Ref<GameObject> pressTarget, dragTarget;
    };
    struct QueuedPointer {
        PointerAction action;
        Vec2 screen;
    };

    void Process(const QueuedPointer& p);

    Engine& engine;
    std::vector<QueuedPointer> queue, processing;
    PointerState pointer;
};

}  // namespace qm
