/*
 * Implements the scene tree and the rectangle layout on top of it. Each parent owns its children
 * through unique_ptr while `parent` is a plain back pointer, so moving an object must update both
 * sides. Changes to activity or parentage end in the engine's RefreshActivation. Sizes and
 * positions are not cached: they are worked out on demand by climbing the parents, so a change to
 * a parent's rect shows in its descendants at the next query.
 */
#include "GameObject.h"

#include <algorithm>

#include "Component.h"
#include "Engine.h"

namespace qm {

GameObject::GameObject(Engine& e, std::string n) : engine(e), name(std::move(n)) {}

// Without these calls the components would go first, since members are destroyed in reverse order
// of declaration.
GameObject::~GameObject() {
    children.clear();  // children go first, like the rest of a teardown
    components.clear();
}

bool GameObject::ActiveInScene() const {
    const GameObject* o = this;
    for (; o; o = o->parent) {
        if (!o->activeSelf || o->destroying) return false;
        // The root's own flags have been tested by this point, so an inactive root makes
        // everything below it inactive.
        if (o->isSceneRoot) return true;
    }
    return false;  // not attached to any scene yet
}

void GameObject::SetActive(bool active) {
    if (activeSelf == active) return;
    // Set before the engine is told, so that ActiveInScene already answers with the new state.
    activeSelf = active;
    engine.RefreshActivation(*this);
}

void GameObject::SetParent(GameObject* newParent) {
    if (!newParent) newParent = &engine.SceneRoot();
    // Refuses the object itself and its descendants, which would form a cycle that owns itself and
    // hangs off no root.
    if (newParent == this || IsAncestorOf(newParent)) return;
    std::unique_ptr<GameObject> self;
    if (parent) {
        auto& list = parent->children;
        auto it = std::find_if(list.begin(), list.end(), [&](auto& c) { return c.get() == this; });
        if (it == list.end()) return;
        // Ownership is taken out before the erase, which would otherwise destroy this very object.
        self = std::move(*it);
        list.erase(it);
    } else {
        return;  // only the engine owns parentless objects (roots)
    }
    parent = newParent;
    // Moving to the current parent is allowed and makes the object its last child. The rect is
    // untouched, so its offsets now count from the new parent's rectangle.
    newParent->children.push_back(std::move(self));
    engine.RefreshActivation(*this);
}

int GameObject::SiblingIndex() const {
    if (!parent) return 0;
    auto& list = parent->children;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return static_cast<int>(i);
    return 0;
}

// The index is the final position, counted after removal: moving A to 2 in A, B, C, D gives B, C,
// A, D. Out-of-range values are clamped, so -1 means first, not last.
void GameObject::SetSiblingIndex(int index) {
    if (!parent) return;
    auto& list = parent->children;
    int from = SiblingIndex();
    int to = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
    if (from == to) return;
    auto self = std::move(list[from]);
    list.erase(list.begin() + from);
    list.insert(list.begin() + to, std::move(self));
}

GameObject* GameObject::FindChild(const std::string& childName) const {
    for (auto& c : children)
        if (c->name == childName) return c.get();
    return nullptr;
}

GameObject* GameObject::FindDescendant(const std::string& descendantName) const {
    return FindDescendant([&](const GameObject& o) { return o.name == descendantName; });
}

// Goes deep before wide: a match far below the first child is returned before the second child is
// even tested.
GameObject* GameObject::FindDescendant(const std::function<bool(const GameObject&)>& accept) const {
    for (auto& c : children) {
        if (accept(*c)) return c.get();
        if (GameObject* hit = c->FindDescendant(accept)) return hit;
    }
    return nullptr;
}

namespace {
// Matches parts[depth] among the children of `from` and recurses for the rest, going on to the
// next sibling of the same name when a branch fails. `depth` must be below parts.size(). `deepest`
// only grows, so it keeps the best attempt over all branches.
GameObject* FollowPath(const GameObject& from, const std::vector<std::string>& parts, size_t depth, size_t& deepest) {
    if (parts[depth].empty()) return nullptr;
    for (auto& c : from.Children()) {
        if (c->Name() != parts[depth]) continue;
        deepest = std::max(deepest, depth + 1);
        if (depth + 1 == parts.size()) return c.get();
        if (GameObject* hit = FollowPath(*c, parts, depth + 1, deepest)) return hit;
    }
    return nullptr;
}
}  // namespace

GameObject* GameObject::FindPath(const std::vector<std::string>& parts, size_t* matched) const {
    size_t deepest = 0;
    // An empty list must not reach FollowPath, which reads parts[0] at once. For Panel/Missing
    // with only Panel present the result is null and `matched` is 1.
    GameObject* hit = parts.empty() ? nullptr : FollowPath(*this, parts, 0, deepest);
    if (matched) *matched = deepest;
    return hit;
}

GameObject* GameObject::FindPath(std::string_view path) const {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        size_t slash = path.find('/', start);
        // Empty pieces are kept, so "", "A/" and "A//B" each contain an empty part and find
        // nothing.
        parts.emplace_back(path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start));
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return FindPath(parts);
}

// Strict: an object is not its own ancestor, which is why SetParent tests that case separately.
bool GameObject::IsAncestorOf(const GameObject* other) const {
    for (const GameObject* o = other ? other->parent : nullptr; o; o = o->parent)
        if (o == this) return true;
    return false;
}

Component* GameObject::AddComponent(std::unique_ptr<Component> c) {
    c->owner = this;
    // typeid sees the dynamic type, and it must be read before c is moved into the list.
    c->type = engine.Types().Find(typeid(*c));
    components.push_back(std::move(c));
    Component* raw = components.back().get();
    // Owner and type are set by now, as the hooks may need them. An object still being built has
    // not been notified, so its components are not woken here.
    if (notifiedActive) engine.WakeComponent(*raw);  // joins an object that is already awake
    return raw;
}

Component* GameObject::GetByTypeName(const std::string& typeName) const {
    for (auto& c : components)
        if (c->Type() && c->Type()->name == typeName) return c.get();
    return nullptr;
}

// --- rect transform ---

Rect GameObject::ParentRect() const {
    return parent ? parent->LocalRect() : Rect{};
}

// Anchors give a share of the parent and sizeDelta is added to it. With a parent 200 wide, anchors
// 0 to 1 and a delta of -20 give 180; with equal anchors the delta is the size itself.
Vec2 GameObject::Size() const {
    if (!parent) return rect.sizeDelta;
    Rect pr = ParentRect();
    return {pr.w * (rect.anchorMax.x - rect.anchorMin.x) + rect.sizeDelta.x,
            pr.h * (rect.anchorMax.y - rect.anchorMin.y) + rect.sizeDelta.y};
}

Rect GameObject::LocalRect() const {
    Vec2 s = Size();
    // The pivot is the origin: a 100 by 50 object with a centred pivot spans -50 to 50 and -25 to
    // 25.
    return {-rect.pivot.x * s.x, -rect.pivot.y * s.y, s.x, s.y};
}

// The pivot picks a point between the two anchors. In a centred parent 200 wide, pr.x is -100;
// anchors 0 and 1 with pivot 0.5 give 0, and both anchors at 1 give 100, the right edge.
Vec2 GameObject::AnchorReference() const {
    if (!parent) return {};
    Rect pr = ParentRect();
    float ax = rect.anchorMin.x + (rect.anchorMax.x - rect.anchorMin.x) * rect.pivot.x;
    float ay = rect.anchorMin.y + (rect.anchorMax.y - rect.anchorMin.y) * rect.pivot.y;
    return {pr.x + pr.w * ax, pr.y + pr.h * ay};
}

Vec3 GameObject::LocalPosition() const {
    Vec2 p = AnchorReference() + rect.anchoredPosition;
    return {p.x, p.y, rect.localZ};
}

void GameObject::SetLocalPosition(Vec3 p) {
    // Undoes LocalPosition with the current anchors and pivot, so set those first: changing them
    // later moves the object.
    rect.anchoredPosition = Vec2{p.x, p.y} - AnchorReference();
    rect.localZ = p.z;
}

// RaycastAll composes the same matrices on its way down but starts at a root with the identity, so
// the two agree only while a root's own transform is the identity.
Affine GameObject::LocalToCanvas() const {
    Vec3 lp = LocalPosition();
    Affine own = Affine::Trs({lp.x, lp.y}, rect.localRotation, {rect.localScale.x, rect.localScale.y});
    return parent ? parent->LocalToCanvas().Then(own) : own;
}

Vec3 GameObject::WorldPosition() const {
    Vec2 p = LocalToCanvas().Apply({0, 0});
    float z = 0;
    // Depths simply add up along the chain; scale and rotation do not affect them.
    for (const GameObject* o = this; o; o = o->parent) z += o->rect.localZ;
    return {p.x, p.y, z};
}

void GameObject::SetWorldPosition(Vec3 p) {
    Affine toParent = parent ? parent->LocalToCanvas().Inverse() : Affine{};
    Vec2 local = toParent.Apply({p.x, p.y});
    float parentZ = 0;
    for (const GameObject* o = parent; o; o = o->parent) parentZ += o->rect.localZ;
    // With ancestors' depths adding up to 3, a requested z of 5 is stored as 2.
    SetLocalPosition({local.x, local.y, p.z - parentZ});
}

std::string GameObject::Path() const {
    std::string path = name;
    // Stops before the root, so the result can be given to FindPath on the root. A root asked for
    // its own path returns its name.
    for (const GameObject* p = parent; p && p->parent; p = p->parent) path = p->name + "/" + path;
    return path;
}

}  // namespace qm
