/*
 * Turns queued pointer actions into calls on UI components. ProcessQueue hands the entries one by
 * one to Process, which hit-tests the point with RaycastAll on press and release, bubbles from the
 * front-most hit to a receiver and calls its handlers through Dispatch. The state in `pointer`
 * ties a press to what follows it: Down fills it, Move updates it, and Up copies and clears it, so
 * a move or release without a press is ignored.
 */
#include "EventSystem.h"

#include <algorithm>
#include <functional>

#include "Engine.h"
#include "Ui.h"

namespace qm {

namespace {
// Climbs from `from` to the nearest object with a component that implements I. The loop runs only
// while the object has a parent, so a root is never returned, whatever components it has; a null
// `from` gives nullptr.
template <class I>
GameObject* Bubble(GameObject* from) {
    for (GameObject* o = from; o && o->Parent(); o = o->Parent())
        for (auto& c : o->Components())
            if (dynamic_cast<I*>(c.get())) return o;
    return nullptr;
}
}  // namespace

// A press handler anywhere up the chain wins over a click handler, even one nearer to `top`,
// because the click search runs only when the first search finds nothing.
GameObject* EventSystem::PressReceiver(GameObject* top) {
    GameObject* press = Bubble<IPointerDown>(top);
    return press ? press : Bubble<IPointerClick>(top);
}

GameObject* EventSystem::DragReceiver(GameObject* top) {
    GameObject* drag = Bubble<IBeginDrag>(top);
    return drag ? drag : Bubble<IDrag>(top);
}

std::vector<GameObject*> EventSystem::RaycastAll(Vec2 screen) const {
    Vec2 canvasPoint = engine.CanvasToScreen().Inverse().Apply(screen);
    std::vector<GameObject*> hits;  // back to front while walking
    std::function<void(GameObject&, const Affine&, bool)> walk = [&](GameObject& o, const Affine& parentM, bool blocked) {
        for (auto& cp : o.Children()) {
            GameObject& c = *cp;
            // Skipping the child also skips its whole subtree, since the recursion sits below this
            // line.
            if (!c.ActiveSelf() || c.Destroying()) continue;
            Vec3 lp = c.LocalPosition();
            Affine m = parentM.Then(Affine::Trs({lp.x, lp.y}, c.rect.localRotation, {c.rect.localScale.x, c.rect.localScale.y}));
            bool b = blocked;
            // Blocking is inherited: once a group turns raycasts off, b stays true all the way
            // down, and a nested group cannot turn them on again.
            if (auto* g = c.Get<CanvasGroup>(); g && !g->blocksRaycasts) b = true;
            if (!b) {
                auto* gr = c.Get<Graphic>();
                // m maps the child's pivot space to the canvas, so its inverse brings the point
                // into the space LocalRect is given in.
                if (gr && gr->raycastTarget && c.LocalRect().Contains(m.Inverse().Apply(canvasPoint))) hits.push_back(&c);
            }
            walk(c, m, b);
        }
    };
    for (GameObject* r : engine.Roots()) walk(*r, Affine{}, false);
    // The walk meets parents before children and earlier siblings before later ones. With A
    // holding B, followed by its sibling C, it collects A, B, C and returns C, B, A.
    std::reverse(hits.begin(), hits.end());
    return hits;
}

namespace {
template <class I, class F>
void Dispatch(Engine& e, GameObject* o, const char* what, F call) {
    if (!o) return;
    Ref<GameObject> keep(o);
    // A handler may add components or end the object's life, so the list is indexed afresh, its
    // size read again and `keep` tested before each step; an iterator could be left dangling.
    for (size_t i = 0; keep && i < o->Components().size(); ++i)
        if (auto* h = dynamic_cast<I*>(o->Components()[i].get())) e.Guard(what, [&] { call(*h); });
}
}  // namespace

void EventSystem::ProcessQueue() {
    // Swapped with a list kept for the purpose: a finger moving costs no allocation a frame.
    processing.swap(queue);
    // From here on, whatever a handler queues lands in `queue` and waits for the next call, so the
    // list being walked does not change.
    queue.clear();
    for (auto& p : processing) Process(p);
    processing.clear();
}

void EventSystem::Process(const QueuedPointer& p) {
    PointerEventData ev;
    ev.position = p.screen;
    switch (p.action) {
        case PointerAction::Down: {
            // A gesture still in progress is dropped here, without release or drag-end calls.
            pointer = {};
            pointer.held = true;
            pointer.clickEligible = true;
            pointer.pressPosition = pointer.lastPosition = p.screen;
            auto hits = RaycastAll(p.screen);
            GameObject* top = hits.empty() ? nullptr : hits.front();
            GameObject* press = PressReceiver(top);
            pointer.pressTarget = press;
            GameObject* drag = DragReceiver(top);
            pointer.dragTarget = drag;
            ev.pressPosition = p.screen;
            ev.pointerPress = press;
            Dispatch<IPointerDown>(engine, press, "press", [&](IPointerDown& h) { h.OnPointerDown(ev); });
            break;
        }
        case PointerAction::Move: {
            if (!pointer.held) return;  // hovering does nothing
            ev.pressPosition = pointer.pressPosition;
            GameObject* drag = pointer.dragTarget.Get();
            // A press at (100, 100) moved to (103, 104) has gone exactly 5 pixels and starts the
            // drag, with a first delta of (3, 4).
            if (!pointer.dragging && drag && (p.screen - pointer.pressPosition).Length() >= kDragThreshold) {
                pointer.dragging = true;
                if (pointer.pressTarget.Get() != drag) {
                    // A drag of something else cancels the press: no click on release.
                    pointer.clickEligible = false;
                    GameObject* press = pointer.pressTarget.Get();
                    ev.pointerPress = press;
                    Dispatch<IPointerUp>(engine, press, "release", [&](IPointerUp& h) { h.OnPointerUp(ev); });
                    // The pressed object has had its release, so forgetting it keeps Up from
                    // sending a second one.
                    pointer.pressTarget.Reset();
                }
                ev.pointerDrag = drag;
                // The movement before the threshold counts too, so a drag follows the finger exactly.
                ev.delta = p.screen - pointer.pressPosition;
                Dispatch<IBeginDrag>(engine, drag, "begin drag", [&](IBeginDrag& h) { h.OnBeginDrag(ev); });
                // The target is read again because OnBeginDrag ran in between.
                Dispatch<IDrag>(engine, pointer.dragTarget.Get(), "drag", [&](IDrag& h) { h.OnDrag(ev); });
            } else if (pointer.dragging && !(p.screen == pointer.lastPosition)) {
                ev.pointerDrag = drag;
                ev.delta = p.screen - pointer.lastPosition;
                Dispatch<IDrag>(engine, drag, "drag", [&](IDrag& h) { h.OnDrag(ev); });
            }
            pointer.lastPosition = p.screen;
            break;
        }
        case PointerAction::Up: {
            if (!pointer.held) return;
            // Work goes on from a copy, so while the handlers run PointerHeld is already false and
            // DraggedObject null.
            PointerState state = pointer;
            pointer = {};
            ev.pressPosition = state.pressPosition;
            ev.delta = {};
            auto hits = RaycastAll(p.screen);
            GameObject* top = hits.empty() ? nullptr : hits.front();
            GameObject* press = state.pressTarget.Get();
            ev.pointerPress = press;
            ev.pointerDrag = state.dragging ? state.dragTarget.Get() : nullptr;
            Dispatch<IPointerUp>(engine, press, "release", [&](IPointerUp& h) { h.OnPointerUp(ev); });
            // The click receiver under the finger must be the pressed object itself. If a child
            // took the press through IPointerDown and only its parent handles clicks, the two
            // differ and no click is sent.
            if (press && state.clickEligible && Bubble<IPointerClick>(top) == press)
                Dispatch<IPointerClick>(engine, press, "click", [&](IPointerClick& h) { h.OnPointerClick(ev); });
            if (state.dragging) {
                // Drop reaches the target before drag end reaches the item, so an item a drop
                // destroys still returns to its slot first.
                Dispatch<IDrop>(engine, Bubble<IDrop>(top), "drop", [&](IDrop& h) { h.OnDrop(ev); });
                Dispatch<IEndDrag>(engine, state.dragTarget.Get(), "end drag", [&](IEndDrag& h) { h.OnEndDrag(ev); });
            }
            break;
        }
    }
}

}  // namespace qm
