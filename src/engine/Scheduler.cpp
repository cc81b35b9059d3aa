/*
 * Keeps started routines in a list of slots and steps them in passes. Start adds a slot and
 * Schedule stamps its wait; Resume first collects the due slots, then steps them. Stopping only
 * marks a slot, and Sweep frees it later.
 */
#include "Scheduler.h"

#include <vector>

#include "Engine.h"

namespace qm {

void RoutineScheduler::Start(Component& owner, Routine routine) {
    // The first step ran when the routine was called, so it may already have finished or failed.
    if (routine.Done()) {
        if (auto e = routine.Error()) engine.ReportError("routine", e);
        return;
    }
    if (!owner.Owner().ActiveInScene()) {
        engine.Logger().Warning("a routine cannot start on inactive object '" + owner.Owner().Name() + "'");
        return;
    }
    // A running step may start routines: std::list keeps the pointers in ready valid, and the
    // newcomer waits for a later pass.
    slots.push_back(Slot{Ref<Component>(&owner), &owner.Owner(), std::move(routine)});
    Schedule(slots.back());
}

void RoutineScheduler::Schedule(Slot& slot) {
    // An end-of-frame wait begun in frame 10's updates is due at that frame's end; one begun in
    // its end phase is stamped 11.
    slot.registeredFrame = inEndOfFramePhase ? engine.FrameCount() + 1 : engine.FrameCount();
    slot.deadline = engine.Time() + slot.routine.Wait().seconds;
}

void RoutineScheduler::Stop(GameObject& owner) {
    for (auto& s : slots)
        if (s.object == &owner) s.stopped = true;
}

void RoutineScheduler::Drop(GameObject& owner) {
    if (resuming) return Stop(owner);  // Resume holds pointers into the list
    slots.remove_if([&](const Slot& s) { return s.object == &owner; });
}

void RoutineScheduler::Resume(bool endOfFrame) {
    inEndOfFramePhase = endOfFrame;
    resuming = true;
    const long long frame = engine.FrameCount();
    const double time = engine.Time();
    ready.clear();
    for (auto& s : slots) {
        if (s.stopped || !s.owner) continue;
        const auto& w = s.routine.Wait();
        bool due = false;
        switch (w.kind) {
            // The small tolerance absorbs rounding in the summed time.
            case WaitKind::Seconds: due = !endOfFrame && frame > s.registeredFrame && time + 1e-6 >= s.deadline; break;
            case WaitKind::NextFrame: due = !endOfFrame && frame > s.registeredFrame; break;
            case WaitKind::EndOfFrame: due = endOfFrame && frame >= s.registeredFrame; break;
            case WaitKind::None: due = !endOfFrame; break;
        }
        if (due) ready.push_back(&s);
    }
    for (auto* s : ready) {
        // Checked again because an earlier step in this pass may have stopped it or destroyed its
        // owner.
        if (s->stopped || !s->owner) continue;
        s->routine.Resume();
        if (s->routine.Done()) {
            if (auto e = s->routine.Error()) engine.ReportError("routine", e);
            s->stopped = true;
        } else if (!s->stopped) {
            Schedule(*s);
        }
    }
    ready.clear();
    resuming = false;
    inEndOfFramePhase = false;
}

void RoutineScheduler::Sweep() {
    slots.remove_if([](const Slot& s) { return s.stopped || !s.owner; });
}

}  // namespace qm
