#include "app/KeyboardPlay.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "interaction/KeyPlay.h"
#include "interaction/PageSwiper.h"
#include "engine/Engine.h"
#include "engine/Ui.h"

namespace qm {

namespace {

constexpr int kPathSteps = 10;          // as the driver's drag: a drop the room cannot tell from a finger's
constexpr float kSwipeShare = 0.3f;     // of the viewport's width, well past the strip's tenth
constexpr float kNudge = 60;            // canvas units an arrow moves a held object
constexpr float kEdge = 8, kGap = 6;    // the ring: a dark edge round a bright one, clear of the element
constexpr Color32 kDark{40, 28, 22, 255};
constexpr Color32 kFocusColour{255, 206, 64, 255};
constexpr Color32 kCarryColour{96, 196, 255, 255};

// What Enter does on an element: each component says, by the contract or, without it, by what
// it answers: a drag (a heavy dog, a sofa to slide, an image to rub) is held by Enter and moved
// by the arrows, as a finger would; let go where it was held, it was a tap, so what also answers
// taps still gets them. The strongest answer wins: carrying, then holding, then a tap.
IKeyPlay::Enter EnterOn(const GameObject& o) {
    IKeyPlay::Enter out = IKeyPlay::Enter::Tap;
    for (auto& c : o.Components()) {
        IKeyPlay::Enter e = IKeyPlay::Enter::Tap;
        if (auto* k = dynamic_cast<const IKeyPlay*>(c.get())) e = k->OnEnter();
        else if (dynamic_cast<IBeginDrag*>(c.get()) || dynamic_cast<IDrag*>(c.get())) e = IKeyPlay::Enter::Hold;
        out = std::max(out, e);
    }
    return out;
}

bool Handles(const GameObject& o) {
    for (auto& c : o.Components()) {
        Component* p = c.get();
        if (dynamic_cast<IPointerDown*>(p) || dynamic_cast<IPointerClick*>(p) || dynamic_cast<IBeginDrag*>(p) ||
            dynamic_cast<IDrag*>(p))
            return true;
    }
    return false;
}

// A ring stop: it answers the pointer, and no widget on it declines.
bool RingStop(const GameObject& o) {
    for (auto& c : o.Components())
        if (auto* k = dynamic_cast<const IKeyPlay*>(c.get()); k && !k->RingStop()) return false;
    return Handles(o);
}

// Where the carried thing may go: a widget on it says so.
bool DropsOn(const GameObject& carried, const GameObject& target) {
    for (auto& c : carried.Components())
        if (auto* k = dynamic_cast<const IKeyPlay*>(c.get()); k && k->DropsOn(target)) return true;
    return false;
}

// Shown below `top`: it and every parent up to `top` have their own flag on and stay.
bool ShownUnder(const GameObject& o, const GameObject& top) {
    for (const GameObject* p = &o; p && p != &top; p = p->Parent())
        if (!p->ActiveSelf() || p->Destroying()) return false;
    return true;
}

Rect Union(const Rect& a, const Rect& b) {
    if (a.w <= 0 || a.h <= 0) return b;
    float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    float x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
    return {x0, y0, x1 - x0, y1 - y0};
}

Rect Clip(const Rect& r, float w, float h) {
    float x0 = std::max(r.x, 0.f), y0 = std::max(r.y, 0.f);
    float x1 = std::min(r.x + r.w, w), y1 = std::min(r.y + r.h, h);
    return {x0, y0, x1 - x0, y1 - y0};
}

Vec2 Centre(const Rect& r) { return {r.x + r.w / 2, r.y + r.h / 2}; }

// Rows from the top, each read from the left: an element joins a row when its centre lies
// within half the height of the row's first element and its own.
template <class T>
void SortReading(std::vector<T>& list) {
    std::stable_sort(list.begin(), list.end(), [](const T& a, const T& b) { return Centre(a.rect).y < Centre(b.rect).y; });
    std::vector<T> out;
    size_t rowStart = 0;
    for (size_t i = 0; i <= list.size(); ++i) {
        bool newRow = i == list.size();
        if (!newRow && i > rowStart) {
            const T& first = list[rowStart];
            float dy = std::fabs(Centre(list[i].rect).y - Centre(first.rect).y);
            newRow = dy > std::min(first.rect.h, list[i].rect.h) / 2;
        }
        if (newRow) {
            std::stable_sort(list.begin() + rowStart, list.begin() + i,
                             [](const T& a, const T& b) { return Centre(a.rect).x < Centre(b.rect).x; });
            rowStart = i;
        }
    }
}

}  // namespace

KeyboardPlay::KeyboardPlay(Engine& e) : engine(e) {}

KeyboardPlay::~KeyboardPlay() = default;

const std::vector<std::string>& KeyboardPlay::KeyNames() {
    static const std::vector<std::string> names = {"tab", "shift+tab", "left", "right", "up", "down",
                                                   "return", "enter", "space", "pageup", "pagedown", "escape"};
    return names;
}

bool KeyboardPlay::Key(const std::string& name) {
    const auto& names = KeyNames();
    if (std::find(names.begin(), names.end(), name) == names.end()) return false;
    if (name == "escape" && carry == Carry::None) {
        engine.BackKey();
        return true;
    }
    if (Busy()) return true;
    static const std::pair<const char*, Vec2> arrows[] = {{"left", {-1, 0}}, {"right", {1, 0}}, {"up", {0, -1}}, {"down", {0, 1}}};
    for (auto& [word, direction] : arrows)
        if (name == word) {
            if (carry == Carry::Free) Nudge(direction);
            else MoveTowards(direction);
            return true;
        }
    if (name == "escape") Cancel();
    else if (carry == Carry::Free && name != "return" && name != "enter" && name != "space") return true;
    else if (name == "tab") Move(1);
    else if (name == "shift+tab") Move(-1);
    else if (name == "pageup") Swipe(-1);
    else if (name == "pagedown") Swipe(1);
    else Activate();
    return true;
}

void KeyboardPlay::BeforeFrame() {
    if (steps.empty()) return;
    std::vector<Action> now = std::move(steps.front());
    steps.pop_front();
    for (const Action& a : now) engine.Pointer(a.action, a.at.x, a.at.y);
}

void KeyboardPlay::PointerUsed() {
    shown = false;
    if (carry == Carry::Item) {
        carry = Carry::None;
        carried.Reset();
    }
}

GameObject* KeyboardPlay::Focused() const { return shown && focusValid ? focus.object.Get() : nullptr; }

// --- what the ring walks ---

// An element counts when a finger at the centre of its visible part reaches it: what covers it
// or hides it off the screen cannot be tapped, by finger or by key.
bool KeyboardPlay::Reachable(GameObject& o, Target& t) const {
    Rect r{};
    auto* g = o.Get<Graphic>();
    if (g && g->raycastTarget) {
        r = engine.ViewportRect(o);
    } else {
        // A handler on an element drawn by its children: the shown children's rectangles.
        o.FindDescendant([&](const GameObject& c) {
            if (auto* cg = c.Get<Graphic>(); cg && cg->raycastTarget && ShownUnder(c, o))
                r = Union(r, engine.ViewportRect(c));
            return false;  // every one of them
        });
    }
    r = Clip(r, static_cast<float>(engine.ViewportWidth()), static_cast<float>(engine.ViewportHeight()));
    if (r.w < 1 || r.h < 1) return false;
    t.rect = r;
    t.probe = Centre(r);
    auto hits = engine.RaycastAll(engine.ToScreen(t.probe.x, t.probe.y));
    if (hits.empty()) return false;
    return EventSystem::PressReceiver(hits.front()) == &o || EventSystem::DragReceiver(hits.front()) == &o;
}

// A popup or panel over the room: the front-most element that takes taps over most of the
// screen and hides from the finger something tappable drawn before it (a dim backdrop, a
// panel). While it is up the ring stays on it, even where a button of the level's frame (the
// menu) is drawn over it. Returns the popup; `layer` is the element that covers the room.
GameObject* KeyboardPlay::OpenPopup(GameObject*& layer) const {
    float w = static_cast<float>(engine.ViewportWidth()), h = static_cast<float>(engine.ViewportHeight());
    std::vector<std::pair<GameObject*, Vec2>> tappable;  // on screen, in drawing order, with their centres
    std::vector<std::pair<GameObject*, size_t>> layers;  // and how many tappable ones came before each
    engine.ForEachObject([&](GameObject& o) {
        if (!o.ActiveInScene() || o.Destroying()) return;
        Rect r = Clip(engine.ViewportRect(o), w, h);
        if (r.w < 1 || r.h < 1) return;
        auto* g = o.Get<Graphic>();
        if (g && g->raycastTarget && !o.Cover() && r.w * r.h >= 0.8f * w * h) layers.emplace_back(&o, tappable.size());
        if (Handles(o)) tappable.emplace_back(&o, Centre(r));
    });
    auto popupOf = [](GameObject* l) {
        // The layer is the popup (a panel with its buttons on it) or one part of it (a backdrop).
        GameObject* handled = l->FindDescendant([](const GameObject& o) { return o.ActiveInScene() && Handles(o); });
        return handled || !l->Parent() ? l : l->Parent();
    };
    for (auto it = layers.rbegin(); it != layers.rend(); ++it) {
        GameObject* popup = popupOf(it->first);
        for (size_t i = 0; i < it->second; ++i) {
            auto hits = engine.RaycastAll(engine.ToScreen(tappable[i].second.x, tappable[i].second.y));
            if (hits.empty()) continue;
            GameObject* front = hits.front();
            // Still reached there (a strip under its pages): not hidden.
            if (EventSystem::PressReceiver(front) == tappable[i].first || EventSystem::DragReceiver(front) == tappable[i].first)
                continue;
            if (front == popup || popup->IsAncestorOf(front)) {
                layer = it->first;
                return popup;
            }
        }
    }
    layer = nullptr;
    return nullptr;
}

std::vector<KeyboardPlay::Target> KeyboardPlay::Elements() const {
    std::vector<Target> out;
    GameObject* layer = nullptr;
    GameObject* popup = OpenPopup(layer);
    bool overLayer = !popup;
    engine.ForEachObject([&](GameObject& o) {
        if (&o == layer) overLayer = true;
        if (popup && (!overLayer || (&o != popup && !popup->IsAncestorOf(&o)))) return;
        // The strip is swiped by its keys; a tab stop the size of the room would say nothing.
        if (!o.ActiveInScene() || o.Destroying() || !RingStop(o) || o.Get<PageSwiper>()) return;
        Target t;
        t.object = &o;
        if (Reachable(o, t)) out.push_back(t);
    });
    // A part of a held thing that answers taps where the thing is held (a bookcase's knock) is
    // no stop of its own: held and let go, the thing taps it.
    std::vector<GameObject*> tappedByHolding;
    for (const Target& t : out) {
        if (EnterOn(*t.object) == IKeyPlay::Enter::Tap) continue;
        auto hits = engine.RaycastAll(engine.ToScreen(t.probe.x, t.probe.y));
        GameObject* press = hits.empty() ? nullptr : EventSystem::PressReceiver(hits.front());
        if (t.object->IsAncestorOf(press)) tappedByHolding.push_back(press);
    }
    std::erase_if(out, [&](const Target& t) {
        return std::find(tappedByHolding.begin(), tappedByHolding.end(), t.object.Get()) != tappedByHolding.end();
    });
    SortReading(out);
    return out;
}

GameObject* KeyboardPlay::Swiper() const {
    return engine.FindFirst([](const GameObject& o) { return o.ActiveInScene() && !o.Destroying() && o.Get<PageSwiper>(); });
}

// The targets the carried item may be dropped on here, then the strip's other pages as tall
// stops at the screen's edges.
std::vector<KeyboardPlay::Target> KeyboardPlay::DropTargets() const {
    std::vector<Target> out;
    float w = static_cast<float>(engine.ViewportWidth()), h = static_cast<float>(engine.ViewportHeight());
    engine.ForEachObject([&](GameObject& o) {
        if (!carried || !DropsOn(*carried, o) || !o.ActiveInScene() || o.Destroying()) return;
        Rect r = Clip(engine.ViewportRect(o), w, h);
        if (r.w < 1 || r.h < 1) return;
        Target t;
        t.object = &o;
        t.rect = r;
        t.probe = Centre(r);
        // The drop reaches every target under the finger, not only the front-most.
        auto hits = engine.RaycastAll(engine.ToScreen(t.probe.x, t.probe.y));
        if (std::find(hits.begin(), hits.end(), &o) != hits.end()) out.push_back(t);
    });
    SortReading(out);
    if (GameObject* strip = Swiper(); strip && SwipeStart(strip)) {
        auto* s = strip->Get<PageSwiper>();
        // Inset by the ring's width, so the whole ring shows.
        float side = w * 0.08f, inset = (kGap + 2 * kEdge) * engine.ScaleFactor() + 2;
        if (s->page > s->minPage) out.push_back({{}, -1, {inset, h * 0.25f, side, h * 0.5f}, {inset + side / 2, h / 2}});
        if (s->page < s->maxPage)
            out.push_back({{}, 1, {w - inset - side, h * 0.25f, side, h * 0.5f}, {w - inset - side / 2, h / 2}});
    }
    return out;
}

std::vector<KeyboardPlay::Target> KeyboardPlay::Targets() const {
    return carry == Carry::Item ? DropTargets() : Elements();
}

int KeyboardPlay::FocusIndex(const std::vector<Target>& list) const {
    if (!focusValid) return -1;
    for (size_t i = 0; i < list.size(); ++i)
        if (focus.object ? list[i].object.Get() == focus.object.Get() : !list[i].object && list[i].page == focus.page)
            return static_cast<int>(i);
    return -1;
}

void KeyboardPlay::Focus(const Target& t) {
    focus = t;
    focusValid = true;
}

// --- moving the ring ---

void KeyboardPlay::Move(int step) {
    auto list = Targets();
    if (list.empty()) {
        shown = true;
        focusValid = false;
        return;
    }
    int at = FocusIndex(list), n = static_cast<int>(list.size());
    if (!shown || !focusValid) {
        shown = true;
        // The first key shows the ring: on the first stop, or the last one going backwards.
        Focus(list[at >= 0 ? at : step > 0 ? 0 : n - 1]);
        return;
    }
    if (at < 0) {
        // The element went: carry on from where it was.
        Vec2 was = Centre(focus.rect);
        at = step > 0 ? 0 : n - 1;
        for (int i = 0; i < n; ++i) {
            Vec2 c = Centre(list[i].rect);
            if (c.y > was.y || (c.y == was.y && c.x > was.x)) {
                at = step > 0 ? i : (i + n - 1) % n;
                break;
            }
        }
        Focus(list[at]);
        return;
    }
    Focus(list[(at + step % n + n) % n]);
}

void KeyboardPlay::MoveTowards(Vec2 direction) {
    auto list = Targets();
    int at = FocusIndex(list);
    if (!shown || at < 0) {
        Move(1);
        return;
    }
    Vec2 from = Centre(list[at].rect);
    int best = -1;
    float bestScore = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        if (static_cast<int>(i) == at) continue;
        Vec2 v = Centre(list[i].rect) - from;
        float along = v.x * direction.x + v.y * direction.y;
        float across = std::fabs(v.x * direction.y - v.y * direction.x);
        if (along < 1) continue;
        float score = along + 2 * across;
        if (best < 0 || score < bestScore) {
            best = static_cast<int>(i);
            bestScore = score;
        }
    }
    if (best >= 0) Focus(list[best]);
}

// --- acting ---

void KeyboardPlay::Path(Vec2 from, Vec2 to, bool withDown, bool withUp) {
    if (withDown) steps.push_back({{PointerAction::Down, from}});
    for (int i = 1; i <= kPathSteps; ++i) {
        float t = static_cast<float>(i) / kPathSteps;
        steps.push_back({{PointerAction::Move, from + (to - from) * t}});
    }
    if (withUp) steps.push_back({{PointerAction::Up, to}});
}

void KeyboardPlay::Activate() {
    // Let go first: a held object lets rays through, so it is no longer among the targets.
    if (carry == Carry::Free) {
        steps.push_back({{PointerAction::Up, freeAt}});
        carry = Carry::None;
        return;
    }
    auto list = Targets();
    int at = FocusIndex(list);
    if (!shown || at < 0) {
        Move(1);
        return;
    }
    const Target t = list[at];
    if (carry == Carry::Item) {
        if (!t.object) {
            Swipe(t.page);
            return;
        }
        Target item;
        if (!carried || !Reachable(*carried, item)) {
            Cancel();
            return;
        }
        Path(item.probe, t.probe, true, true);
        carry = Carry::None;
        carried.Reset();
        return;
    }
    GameObject& o = *t.object;
    IKeyPlay::Enter enter = EnterOn(o);
    if (enter == IKeyPlay::Enter::Carry) {
        carry = Carry::Item;
        carried = &o;
        auto targets = DropTargets();
        if (targets.empty()) focusValid = false;
        else Focus(targets.front());
        return;
    }
    if (enter == IKeyPlay::Enter::Hold) {
        carry = Carry::Free;
        freeStart = freeAt = t.probe;
        steps.push_back({{PointerAction::Down, freeStart}});
        return;
    }
    steps.push_back({{PointerAction::Down, t.probe}});
    steps.push_back({{PointerAction::Up, t.probe}});
}

void KeyboardPlay::Cancel() {
    if (carry == Carry::Item) {
        carry = Carry::None;
        Target back;
        if (carried && Reachable(*carried, back)) {
            back.object = carried;
            Focus(back);
        }
        carried.Reset();
    } else if (carry == Carry::Free) {
        Path(freeAt, freeStart, false, true);
        carry = Carry::None;
    }
}

void KeyboardPlay::Nudge(Vec2 direction) {
    float step = kNudge * engine.ScaleFactor();
    Vec2 to = freeAt + direction * step;
    to.x = std::clamp(to.x, 0.f, static_cast<float>(engine.ViewportWidth()));
    to.y = std::clamp(to.y, 0.f, static_cast<float>(engine.ViewportHeight()));
    freeAt = to;
    steps.push_back({{PointerAction::Move, to}});
}

// A sideways finger from a point where the strip, and nothing in front of it, takes the drag;
// one where no press lands on anything is preferred, so a swipe taps nothing on the way.
std::optional<Vec2> KeyboardPlay::SwipeStart(GameObject* strip) const {
    if (!strip) return std::nullopt;
    float w = static_cast<float>(engine.ViewportWidth()), h = static_cast<float>(engine.ViewportHeight());
    std::optional<Vec2> start, fallback;
    for (float fy : {0.5f, 0.4f, 0.6f, 0.3f, 0.7f, 0.2f, 0.8f})
        for (float fx : {0.5f, 0.35f, 0.65f}) {
            Vec2 p{w * fx, h * fy};
            auto hits = engine.RaycastAll(engine.ToScreen(p.x, p.y));
            GameObject* top = hits.empty() ? nullptr : hits.front();
            if (EventSystem::DragReceiver(top) != strip) continue;
            if (!EventSystem::PressReceiver(top) && !start) start = p;
            if (!fallback) fallback = p;
        }
    return start ? start : fallback;
}

bool KeyboardPlay::Swipe(int direction) {
    GameObject* strip = Swiper();
    if (!strip) return false;
    auto* s = strip->Get<PageSwiper>();
    if (direction < 0 ? s->page <= s->minPage : s->page >= s->maxPage) return false;
    // Nowhere to start (a popup over the room): a finger could not swipe either.
    std::optional<Vec2> start = SwipeStart(strip);
    if (!start) return false;
    float dx = -direction * engine.ViewportWidth() * kSwipeShare;
    Path(*start, {start->x + dx, start->y}, true, true);
    settling = true;
    return true;
}

bool KeyboardPlay::StripMoving() const {
    GameObject* strip = Swiper();
    if (!strip) return false;
    return !strip->Get<PageSwiper>()->AtRest();
}

// --- the ring ---

void KeyboardPlay::BuildRings() {
    Template t;
    t.resourcePath = "keyboard focus ring";
    t.file = "(built in)";
    nlohmann::json edges = nlohmann::json::array();
    for (int i = 0; i < 8; ++i)
        edges.push_back({{"name", "Edge"}, {"components", {{{"type", "Image"}, {"raycastTarget", false}}}}});
    t.root = {{"name", "FocusRing"}, {"children", edges}};
    for (Ref<GameObject>* r : {&ring, &carryRing}) {
        GameObject* o = engine.Instantiate(t, &engine.OverlayRoot());
        if (!o) return;
        o->SetName(r == &ring ? "FocusRing" : "CarryRing");
        Color32 bright = r == &ring ? kFocusColour : kCarryColour;
        for (int i = 0; i < 8; ++i) o->Child(i)->Get<Image>()->color = i < 4 ? kDark : bright;
        o->SetActive(false);
        *r = o;
    }
}

// Four dark bars round the rectangle with four bright ones inside them, so the ring reads on
// light and dark art alike.
void KeyboardPlay::PlaceRing(GameObject* o, const Rect* r) {
    if (!o) return;
    if (!r) {
        if (o->ActiveSelf()) o->SetActive(false);
        return;
    }
    float s = engine.ScaleFactor();
    float vw = static_cast<float>(engine.ViewportWidth()), vh = static_cast<float>(engine.ViewportHeight());
    // Canvas units round the pivot of the overlay, y up.
    float x0 = (r->x - vw / 2) / s - kGap, x1 = (r->x + r->w - vw / 2) / s + kGap;
    float y1 = (vh / 2 - r->y) / s + kGap, y0 = (vh / 2 - r->y - r->h) / s - kGap;
    // Kept wholly on the screen: round an element that fills it (a popup's dismiss layer) the
    // ring is drawn just inside the edges instead of just outside them.
    float hx = vw / 2 / s - 2 * kEdge, hy = vh / 2 / s - 2 * kEdge;
    x0 = std::max(x0, -hx), x1 = std::min(x1, hx), y0 = std::max(y0, -hy), y1 = std::min(y1, hy);
    auto bar = [&](int i, float ax, float ay, float bx, float by) {
        GameObject* e = o->Child(i);
        e->rect.sizeDelta = {bx - ax, by - ay};
        e->SetAnchoredPosition({(ax + bx) / 2, (ay + by) / 2});
    };
    for (int layer = 0; layer < 2; ++layer) {
        // The bright bars cover the inner half of the dark ones.
        float out = layer == 0 ? kEdge * 2 : kEdge;
        int b = layer * 4;
        bar(b + 0, x0 - out, y1, x1 + out, y1 + out);  // top
        bar(b + 1, x0 - out, y0 - out, x1 + out, y0);  // bottom
        bar(b + 2, x0 - out, y0 - out, x0, y1 + out);  // left
        bar(b + 3, x1, y0 - out, x1 + out, y1 + out);  // right
    }
    if (!o->ActiveSelf()) o->SetActive(true);
    // Over everything, an ad or the share sheet included.
    GameObject& overlay = engine.OverlayRoot();
    if (o->SiblingIndex() != overlay.ChildCount() - 1) o->SetSiblingIndex(overlay.ChildCount() - 1);
}

void KeyboardPlay::BeforeDraw() {
    if (!ring || !carryRing) {
        if (!shown) return;
        BuildRings();
    }
    if (!shown) {
        PlaceRing(ring.Get(), nullptr);
        PlaceRing(carryRing.Get(), nullptr);
        return;
    }
    Settle();
    PlaceRing(ring.Get(), focusValid ? &focus.rect : nullptr);
    Rect held{};
    bool holding = carry == Carry::Item && carried;
    if (holding) held = engine.ViewportRect(*carried);
    PlaceRing(carryRing.Get(), holding ? &held : nullptr);
}

// Also once a frame is over, so the next key finds the ring where the player sees it: a popup
// that closed in this frame has gone only after it was drawn. A scene just loaded waits for its
// start, which builds the buttons the ring begins with.
void KeyboardPlay::AfterFrame() {
    if (shown && engine.SceneStarted()) Settle();
}

void KeyboardPlay::Settle() {
    if (carried && carry == Carry::Item && !carried->ActiveInScene()) {
        carry = Carry::None;
        carried.Reset();
    }
    if (carry == Carry::Free || Busy()) {
        // The ring rides on its element while a finger plays out.
        if (focus.object && focus.object->ActiveInScene())
            focus.rect = Clip(engine.ViewportRect(*focus.object), static_cast<float>(engine.ViewportWidth()),
                              static_cast<float>(engine.ViewportHeight()));
    } else if (settling && StripMoving()) {
        // The new page slides in: its targets are not where they will be yet.
    } else {
        auto list = Targets();
        int at = FocusIndex(list);
        // Carrying, the first target of the page the strip came to rest on.
        if (settling && carry == Carry::Item && !list.empty()) at = 0;
        settling = false;
        // What the ring was on went (a popup closed, a page turned): it moves to the first stop.
        if (at >= 0) Focus(list[at]);
        else if (!list.empty()) Focus(list.front());
        else focusValid = false;
    }
}

}  // namespace qm
