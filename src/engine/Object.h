#pragma once
#include <exception>
#include <memory>

namespace qm {

class Object;

// Shared by an object and every handle to it; cleared when the object is destroyed.
struct Liveness {
    Object* target = nullptr;
};

// Base of everything a handle can point at (game objects and components).
class Object {
public:
    Object() : life(std::make_shared<Liveness>(Liveness{this})) {}
    virtual ~Object() { life->target = nullptr; }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::shared_ptr<Liveness>& Life() const { return life; }
    bool Alive() const { return life->target != nullptr; }

protected:
    // From here on every handle reads as empty, even though the memory lives a little longer.
    void Invalidate() { life->target = nullptr; }
    friend class Engine;

private:
    std::shared_ptr<Liveness> life;
};

// Thrown when a handler dereferences an empty handle; the engine catches it at the
// dispatch boundary, so the handler simply ends there.
struct EmptyReference : std::exception {
    const char* what() const noexcept override { return "reference to a destroyed or unset object"; }
};

// A weak handle: reads as empty once its target is destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : life(target ? static_cast<const Object*>(target)->Life() : nullptr) {}

    T* Get() const { return life && life->target ? static_cast<T*>(life->target) : nullptr; }
    explicit operator bool() const { return Get() != nullptr; }
    T* operator->() const { return &operator*(); }
    T& operator*() const {
        T* t = Get();
        if (!t) throw EmptyReference{};
        return *t;
    }
    bool operator==(const Ref& other) const { return Get() == other.Get(); }
    bool operator==(const T* other) const { return Get() == other; }
    void Reset() { life.reset(); }

private:
    std::shared_ptr<Liveness> life;
};

// What a handler cannot go on without: a null pointer (an object or component the scene does
// not have) throws EmptyReference, which ends the handler there, as an empty handle does.
template <class T>
T& Require(T* target) {
    if (!target) throw EmptyReference{};
    return *target;
}

}  // namespace qm
