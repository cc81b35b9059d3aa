#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Component.h"
#include "Math.h"
#include "Registry.h"

class b2World;
class b2Body;
class b2Fixture;

namespace qm {

class Engine;
class Rigidbody2D;
class Collider2D;

enum class BodyType { Static, Kinematic, Dynamic };

// Box2D under a thin wrapper. Bodies follow the UI tree: 100 canvas units are one metre,
// kinematic and collider-only bodies take their place from their objects before each step,
// dynamic ones write theirs back after it.
//
// The world steps in fixed 1/60 s steps, whatever the frame lasted, and bodies and shapes are
// made in the order their components came alive (scene order), never in address order: the
// same scene and the same input come to rest in the same place on every run and machine.
class PhysicsWorld {
public:
    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld();

    // Runs as many fixed steps as the time since the last call holds; the rest carries over.
    void Step(double dt);
    static constexpr double kStep = 1.0 / 60;
    static constexpr int kMostStepsPerCall = 8;  // after a long stall the world skips time
    // Whether the two colliders' shapes are in contact as of the last step.
    bool Touching(const Collider2D& a, const Collider2D& b) const;
    Vec2 gravity{0, -9.81f};  // metres per second squared
    static constexpr float kUnitsPerMetre = 100;

private:
    friend class Rigidbody2D;
    friend class Collider2D;
    struct ColliderState {
        Collider2D* collider = nullptr;
        b2Body* body = nullptr;
        bool ownBody = false;  // a collider without a rigidbody gets a body that follows its object
        bool refused = false;  // a shape of no area: reported once, never built
        std::vector<b2Fixture*> fixtures;
    };
    struct BodyState {
        Rigidbody2D* rigidbody = nullptr;
        b2Body* body = nullptr;
    };
    void Add(Rigidbody2D& r) { bodies.push_back({&r, nullptr}); }
    void Remove(Rigidbody2D& r);
    void Add(Collider2D& c) {
        colliders.emplace_back();
        colliders.back().collider = &c;
    }
    void Remove(Collider2D& c);
    void Build();
    void Attach(ColliderState& s);
    void StepOnce();
    const ColliderState* StateOf(const Collider2D& c) const;

    Engine& engine;
    std::unique_ptr<b2World> world;
    std::vector<BodyState> bodies;        // in the order they were added
    std::vector<ColliderState> colliders;
    double pending = 0;                   // time not yet stepped
};

class Rigidbody2D : public Component {
public:
    std::string bodyType = "dynamic";  // dynamic | kinematic | static
    float gravityScale = 1;
    float density = 1;
    bool freezeRotation = true;

    static void Describe(Describer<Rigidbody2D>& d);
    BodyType Type() const;
    void SetBodyType(BodyType type);

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    b2Body* body = nullptr;
};

class Collider2D : public Component {
public:
    Vec2 size;    // canvas units; zero means the object's own rectangle
    Vec2 offset;  // from the object's pivot
    float friction = 0.4f;

    void OnEnable() override;
    void OnDisable() override;
    // Shape size in canvas units, scale included.
    Vec2 ShapeSize() const;

protected:
    template <class Self>
    static void DescribeCollider(Describer<Self>& d) {
        d.Field("size", &Collider2D::size).Field("offset", &Collider2D::offset).Field("friction", &Collider2D::friction);
    }

private:
    friend class PhysicsWorld;
    virtual void AddShapes(b2Body& body, std::vector<b2Fixture*>& out, Vec2 centre) const = 0;
};

class BoxCollider2D : public Collider2D {
public:
    static void Describe(Describer<BoxCollider2D>& d) { DescribeCollider(d); }

private:
    void AddShapes(b2Body& body, std::vector<b2Fixture*>& out, Vec2 centre) const override;
};

// A box with a circle at each end, along its longer side.
class CapsuleCollider2D : public Collider2D {
public:
    static void Describe(Describer<CapsuleCollider2D>& d) { DescribeCollider(d); }

private:
    void AddShapes(b2Body& body, std::vector<b2Fixture*>& out, Vec2 centre) const override;
};

namespace detail {
template <>
struct FieldCodec<Vec2> {
    static FieldValue Show(Vec2) { return {}; }
    static void Read(Vec2& v, const nlohmann::json& j, RefResolver&) {
        if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number()) throw FieldError("expected [x, y]");
        v = {ReadFloat(j[0]), ReadFloat(j[1])};
    }
};
}  // namespace detail

}  // namespace qm
