#pragma once
#include <functional>
#include <typeinfo>
#include <string>
#include <vector>

#include "GameObject.h"
#include "Math.h"
#include "Object.h"
#include "Routine.h"
#include "StaticEvent.h"

namespace qm {

class EngineService;

class Log;
class Random;
struct Template;

// Pointer data as the event system hands it out: screen pixels, origin at the viewport's
// lower-left corner, y up.
struct PointerEventData {
    Vec2 position;       // where the pointer is now
    Vec2 delta;          // movement since the previous notification
    Vec2 pressPosition;  // where the press started
    GameObject* pointerDrag = nullptr;   // the object being dragged, if any
    GameObject* pointerPress = nullptr;  // the object that claimed the press
};

// Opt-in pointer interfaces. Implementing one claims that kind of event for the object,
// even with an empty body: it no longer bubbles to the containing elements.
struct IPointerDown { virtual void OnPointerDown(PointerEventData&) = 0; virtual ~IPointerDown() = default; };
struct IPointerUp { virtual void OnPointerUp(PointerEventData&) = 0; virtual ~IPointerUp() = default; };
struct IPointerClick { virtual void OnPointerClick(PointerEventData&) = 0; virtual ~IPointerClick() = default; };
struct IBeginDrag { virtual void OnBeginDrag(PointerEventData&) = 0; virtual ~IBeginDrag() = default; };
struct IDrag { virtual void OnDrag(PointerEventData&) = 0; virtual ~IDrag() = default; };
struct IEndDrag { virtual void OnEndDrag(PointerEventData&) = 0; virtual ~IEndDrag() = default; };
struct IDrop { virtual void OnDrop(PointerEventData&) = 0; virtual ~IDrop() = default; };

class Component : public Object {
public:
    ~Component() override = default;

    GameObject& Owner() const { return *owner; }
    Engine& Host() const { return owner->Host(); }
    const TypeInfo* Type() const { return type; }

    // Lifecycle, in the order the engine calls them:
    // Awake once, when the object first becomes active in the scene (fields are bound by then);
    // OnEnable each time it becomes active in the scene; Start once, before its first Update;
    // OnDisable each time it stops being active (also before destruction); OnDestroy once.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // Advanced with the frame's duration after physics, for fades and animation players.
    virtual void AdvanceAnimation(double) {}

protected:
    // Engine services, so game code reads like its algorithm; what each promises is written on
    // the Engine call of the same name.
    void LoadScene(const std::string& nameOrPath) const;
    std::string ActiveSceneName() const;
    GameObject* Find(const std::string& name) const;  // active objects only
    const Template* LoadTemplate(const std::string& resourcePath) const;
    GameObject* Instantiate(const Template& t) const;
    GameObject* InstantiateUnder(const Template& t, GameObject& parent, Vec3 localPosition, Vec3 localScale = {1, 1, 1}) const;
    void Destroy(GameObject* object) const;
    void DontDestroyOnLoad(GameObject* object) const;
    void StartCoroutine(Routine routine);
    void Quit() const;
    Log& Logger() const;
    // One of the game's services the engine was given; throws (ending the handler) if none.
    template <class T>
    T& Service() const { return static_cast<T&>(ServiceOf(typeid(T))); }
    EngineService& ServiceOf(const std::type_info& type) const;
    Random& Rng() const;
    double Time() const;
    double DeltaTime() const;

    // Subscribes handler to a class-wide event each time this component becomes active in the
    // scene (just before OnEnable) and unsubscribes it each time it stops (just after
    // OnDisable), so only the components of the scene in play hear it. Named once, in the
    // constructor.
    template <class Event, class T, class Method>
    void ListenWhileEnabled(Event& event, Method T::*handler) {
        T* self = static_cast<T*>(this);
        listening.push_back({[&event, self, handler] { event.Subscribe(self, handler); },
                             [&event, self, handler] { event.Unsubscribe(self, handler); }});
    }

private:
    friend class GameObject;
    friend class Engine;
    struct Listening {
        std::function<void()> subscribe, unsubscribe;
    };
    std::vector<Listening> listening;
    GameObject* owner = nullptr;
    const TypeInfo* type = nullptr;
    bool awakened = false;
    bool started = false;
};

template <class T>
T* GameObject::Add() {
    return static_cast<T*>(AddComponent(std::make_unique<T>()));
}

}  // namespace qm
