#pragma once
#include <list>
#include <vector>

#include "Object.h"
#include "Routine.h"

namespace qm {

class Component;
class Engine;
class GameObject;

// The routine scheduler: keeps every running routine with the component that started it and
// resumes each once its wait is over. Plain waits resume after the frame's updates, end-of-frame
// waits after drawing. A routine never resumes in the frame it was started or last resumed in,
// unless it waits for the end of that frame.
class RoutineScheduler {
public:
    explicit RoutineScheduler(Engine& engine) : engine(engine) {}

    // The routine has already run its first step; one that is finished is not kept.
    // Refused (with a warning) on an object that is not active in the scene.
    void Start(Component& owner, Routine routine);
    // Every routine of the object's components stops before its next step. Their frames are
    // freed at the next sweep; a routine may stop its own object from inside a step.
    void Stop(GameObject& owner);
    // Stops them and frees their frames now, while the components still exist. Called for an
    // object being destroyed; a routine in the middle of a step is only stopped.
    void Drop(GameObject& owner);
    // Resumes every routine whose wait is over, in the order they were started.
    void Resume(bool endOfFrame);
    // Frees the frames of every stopped or orphaned routine.
    void Sweep();
    void Clear() { slots.clear(); }

private:
    struct Slot {
        Ref<Component> owner;
        GameObject* object;
        Routine routine;
        long long registeredFrame = 0;
        double deadline = 0;
        bool stopped = false;
    };
    void Schedule(Slot& slot);

    Engine& engine;
    std::list<Slot> slots;
    std::vector<Slot*> ready;  // the routines due in the pass under way, kept between frames
    bool inEndOfFramePhase = false;
    bool resuming = false;
};

}  // namespace qm
