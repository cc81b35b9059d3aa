#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "Math.h"
#include "Object.h"

namespace qm {

class Component;
class Engine;
struct TypeInfo;

// Where a UI element sits inside its parent's rectangle, in canvas units (y up).
struct RectTransform {
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 anchoredPosition;
    Vec2 sizeDelta{100, 100};
    Vec2 pivot{0.5f, 0.5f};
    Vec3 localScale{1, 1, 1};
    float localRotation = 0;  // degrees, counter-clockwise
    float localZ = 0;
};

class GameObject final : public Object {
public:
    GameObject(Engine& engine, std::string name);
    ~GameObject() override;

    Engine& Host() const { return engine; }

    const std::string& Name() const { return name; }
    void SetName(std::string n) { name = std::move(n); }
    const std::string& Tag() const { return tag; }
    void SetTag(std::string t) { tag = std::move(t); }

    // Own flag only.
    bool ActiveSelf() const { return activeSelf; }
    // Own flag and every ancestor's.
    bool ActiveInScene() const;
    // Synchronous: before this returns, every object in the subtree whose state in the scene
    // changed has had its hooks run (Awake the first time, OnEnable / OnDisable), in tree order.
    // Deactivating stops the routines of every object that goes inactive.
    void SetActive(bool active);
    bool Destroying() const { return destroying; }
    // Authored lying over other elements until the player moves it aside (drags it off, opens
    // it, taps it away); the room check does not count it as hiding what lies under it.
    bool Cover() const { return cover; }

    GameObject* Parent() const { return parent; }
    // Appends as the last child; nullptr moves it to the root of the active scene.
    void SetParent(GameObject* newParent);
    const std::vector<std::unique_ptr<GameObject>>& Children() const { return children; }
    int ChildCount() const { return static_cast<int>(children.size()); }
    GameObject* Child(int i) const { return children.at(i).get(); }
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    GameObject* FindChild(const std::string& childName) const;
    // The first object below this one, in tree order (pre-order), with that name or that the
    // predicate accepts; this object itself is not a candidate. Inactive objects count too.
    GameObject* FindDescendant(const std::string& descendantName) const;
    GameObject* FindDescendant(const std::function<bool(const GameObject&)>& accept) const;
    // Follows names child by child from here ("Panel/Button"). Where siblings share a name each is
    // tried in order, so a match further along is not hidden by the first. Empty parts match
    // nothing. matched, when given, receives how many leading parts some chain of objects had.
    GameObject* FindPath(std::string_view path) const;
    // "Parent/Child/This" from below the root, as scripts and logs name an object.
    std::string Path() const;
    GameObject* FindPath(const std::vector<std::string>& parts, size_t* matched = nullptr) const;
    bool IsAncestorOf(const GameObject* other) const;

    // Components
    template <class T>
    T* Get() const {
        for (auto& c : components)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    T* Add();
    Component* AddComponent(std::unique_ptr<Component> component);
    Component* GetByTypeName(const std::string& typeName) const;
    const std::vector<std::unique_ptr<Component>>& Components() const { return components; }

    // Rect transform
    RectTransform rect;
    Vec2 AnchoredPosition() const { return rect.anchoredPosition; }
    void SetAnchoredPosition(Vec2 p) { rect.anchoredPosition = p; }
    Vec2 Size() const;                  // resolved size in canvas units
    Rect LocalRect() const;             // own rectangle around the pivot
    Vec3 LocalPosition() const;         // pivot relative to the parent's pivot
    void SetLocalPosition(Vec3 p);
    Vec3 LocalScale() const { return rect.localScale; }
    void SetLocalScale(Vec3 s) { rect.localScale = s; }
    Affine LocalToCanvas() const;       // own pivot space -> canvas space
    Vec3 WorldPosition() const;         // pivot in canvas space
    void SetWorldPosition(Vec3 p);

private:
    friend class Engine;
    friend class SceneBuilder;
    Rect ParentRect() const;
    Vec2 AnchorReference() const;  // where anchoredPosition (0,0) puts the pivot, in parent pivot space

    Engine& engine;
    std::string name;
    std::string tag;
    bool activeSelf = true;
    bool notifiedActive = false;  // the state last told to components (OnEnable / OnDisable)
    bool destroying = false;
    bool cover = false;
    bool isSceneRoot = false;
    GameObject* parent = nullptr;
    std::vector<std::unique_ptr<GameObject>> children;
    std::vector<std::unique_ptr<Component>> components;
};

}  // namespace qm
