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
class PhysicsWorld {
public:
    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld();

    void Step(double dt);
    // Whether the two colliders' shapes are in contact as of the last step.
    bool Touching(const Collider2D& a, const Collider2D& b) const;
    Vec2 gravity{0, -9.81f};  // metres per second squared
    static constexpr float kUnitsPerMetre = 100;

private:
    friend class Rigidbody2D;
    friend class Collider2D;
    struct ColliderState {
        b2Body* body = nullptr;
        bool ownBody = false;  // a collider without a rigidbody gets a body that follows its object
        bool refused = false;  // a shape of no area: reported once, never built
        std::vector<b2Fixture*> fixtures;
    };
    void Add(Rigidbody2D& r) { bodies[&r] = nullptr; }
    void Remove(Rigidbody2D& r);
    void Add(Collider2D& c) { colliders[&c] = {}; }
    void Remove(Collider2D& c);
    void Build();
    void Attach(Collider2D& c, ColliderState& s);

    Engine& engine;
    std::unique_ptr<b2World> world;
    std::map<Rigidbody2D*, b2Body*> bodies;
    std::map<Collider2D*, ColliderState> colliders;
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
    Vec2 Velocity() const;  // canvas units per second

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
    virtual void AddShapes(PhysicsWorld& world, b2Body& body, std::vector<b2Fixture*>& out, Vec2 centre) const = 0;
};

class BoxCollider2D : public Collider2D {
public:
    static void Describe(Describer<BoxCollider2D>& d) { DescribeCollider(d); }

private:
    void AddShapes(PhysicsWorld& world, b2Body& body, std::vector<b2Fixture*>& out, Vec2 centre) const override;
};

// A box with a circle at each end, along its longer side.
class CapsuleCollider2D : public Collider2D {
public:
    static void Describe(Describer<CapsuleCollider2D>& d) { DescribeCollider(d); }

private:
    void AddShapes(PhysicsWorld& world, b2Body& body, std::vector<b2Fixture*>& out, Vec2 centre) const override;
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
