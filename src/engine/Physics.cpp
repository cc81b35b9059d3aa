/*
 * Runs a Box2D world in fixed steps and keeps it in line with the object tree. Enabling a
 * component only lists it; the next step builds the missing bodies, then the shapes on them,
 * places whatever is not dynamic, steps the world and writes dynamic bodies back to their objects.
 * The lists hold raw Box2D pointers, so whoever destroys a body must also clear each pointer to
 * it. Lengths are divided by 100 on the way in and multiplied on the way out.
 */
#include "Physics.h"

#include <algorithm>
#include <cmath>

#include <box2d/box2d.h>

#include "Engine.h"
#include "Log.h"

namespace qm {

namespace {
constexpr float kScale = PhysicsWorld::kUnitsPerMetre;
b2Vec2 ToMetres(Vec2 v) { return {v.x / kScale, v.y / kScale}; }
float WorldAngle(const GameObject& o) {
    // The map's x axis lands on (a, b), so its direction is the object's rotation on the canvas,
    // in radians as Box2D wants it.
    Affine m = o.LocalToCanvas();
    return std::atan2(m.b, m.a);
}
}  // namespace

PhysicsWorld::PhysicsWorld(Engine& e) : engine(e), world(std::make_unique<b2World>(b2Vec2{0, -9.81f})) {}

PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::Remove(Rigidbody2D& r) {
    auto it = std::find_if(bodies.begin(), bodies.end(), [&](const BodyState& b) { return b.rigidbody == &r; });
    if (it == bodies.end()) return;
    if (b2Body* b = it->body) {
        for (auto& s : colliders)
            if (s.body == b) {  // its shapes went with the body; they re-attach on the next step
                s.body = nullptr;
                s.ownBody = false;
                s.fixtures.clear();
            }
        world->DestroyBody(b);
    }
    // SetBodyType goes by this second copy of the pointer and leaves Box2D alone while it is null.
    r.body = nullptr;
    bodies.erase(it);
}

void PhysicsWorld::Remove(Collider2D& c) {
    auto it = std::find_if(colliders.begin(), colliders.end(), [&](const ColliderState& s) { return s.collider == &c; });
    if (it == colliders.end()) return;
    // A body of its own takes its fixtures along. On a rigidbody's body only this collider's
    // fixtures go, since other colliders may share it. Without a body, nothing was built yet.
    if (it->ownBody && it->body) world->DestroyBody(it->body);
    else if (it->body)
        for (auto* f : it->fixtures) it->body->DestroyFixture(f);
    colliders.erase(it);
}

const PhysicsWorld::ColliderState* PhysicsWorld::StateOf(const Collider2D& c) const {
    for (auto& s : colliders)
        if (s.collider == &c) return &s;
    return nullptr;
}

void PhysicsWorld::Attach(ColliderState& s) {
    Collider2D& c = *s.collider;
    GameObject& o = c.Owner();
    // Box2D asserts on a shape without area; such a collider is refused and touches nothing.
    Vec2 shape = c.ShapeSize();
    // The negative test looks at the authored size, because ShapeSize falls back to the object's
    // rectangle for it and would hide it. The negated comparison also turns away NaN.
    if (c.size.x < 0 || c.size.y < 0 || !(shape.x >= 1 && shape.y >= 1) || !std::isfinite(shape.x) || !std::isfinite(shape.y)) {
        engine.Logger().Error("scene " + engine.ActiveSceneName() + ": collider on '" + o.Path() + "' has size " +
                              std::to_string(shape.x) + " x " + std::to_string(shape.y) +
                              (c.size.x < 0 || c.size.y < 0 ? " (a negative size)" : "") +
                              "; a collider needs at least 1 x 1 canvas units, none is built");
        // Keeps Build from trying again, and logging again, on each step. The flag goes with the
        // state, so a collider that is disabled and enabled gets a new try.
        s.refused = true;
        return;
    }
    Rigidbody2D* rb = o.Get<Rigidbody2D>();
    b2Body* target = nullptr;
    // Searches the list rather than trusting the component: a rigidbody that is not enabled is not
    // listed, and the collider then gets a static body of its own.
    for (auto& b : bodies)
        if (rb && b.rigidbody == rb) target = b.body;
    if (!target) {
        b2BodyDef def;  // static: it still follows its object, and dynamic bodies collide with it
        Vec3 p = o.WorldPosition();
        def.position = ToMetres({p.x, p.y});
        def.angle = WorldAngle(o);
        target = world->CreateBody(&def);
        s.ownBody = true;
    }
    s.body = target;
    // The fixtures are collected per collider, so that Remove and Touching can tell them from
    // others on the same body.
    s.collider->AddShapes(*target, s.fixtures, s.collider->offset);
}

void PhysicsWorld::Build() {
    // Bodies come before colliders because Attach looks for a finished rigidbody body. Entries
    // that already have one are passed over, which lets this run before every step.
    for (auto& [rb, body] : bodies) {
        if (body) continue;
        b2BodyDef def;
        BodyType t = rb->Type();
        def.type = t == BodyType::Dynamic ? b2_dynamicBody : t == BodyType::Kinematic ? b2_kinematicBody : b2_staticBody;
        Vec3 p = rb->Owner().WorldPosition();
        def.position = ToMetres({p.x, p.y});
        def.angle = WorldAngle(rb->Owner());
        def.gravityScale = rb->gravityScale;
        def.fixedRotation = rb->freezeRotation;
        body = world->CreateBody(&def);
        rb->body = body;
    }
    for (auto& s : colliders)
        if (!s.body && !s.refused) Attach(s);
}

void PhysicsWorld::Step(double dt) {
    if (bodies.empty() && colliders.empty()) {
        // Time spent with nothing to simulate is dropped, so the first body added does not start
        // with a burst of steps.
        pending = 0;
        return;
    }
    // A call of 0.04 s holds 2.4 steps: two run and about 0.0067 s waits for the next call.
    pending += dt;
    int steps = 0;
    // A hair of slack, so a frame of exactly one step never waits for the next one.
    while (pending >= kStep - 1e-9) {
        pending -= kStep;
        // Past the limit the loop still uses up the time but no longer simulates: a one-second
        // stall holds 60 steps, of which 8 run and 52 are skipped.
        if (steps++ < kMostStepsPerCall) StepOnce();
    }
    // The slack can take the last step slightly early and leave a tiny negative rest.
    if (pending < 0) pending = 0;
}

void PhysicsWorld::StepOnce() {
    world->SetGravity({gravity.x, gravity.y});
    Build();
    // Whatever the game moves (kinematic bodies, bare colliders) is placed where its object is.
    // One that did move is woken, so the bodies it now meets answer even if they were asleep.
    auto follow = [](b2Body* b, const GameObject& o) {
        Vec3 p = o.WorldPosition();
        b2Vec2 at = ToMetres({p.x, p.y});
        float angle = WorldAngle(o);
        // An object that stayed put must not reach the wake-up below, or the bodies resting
        // against it could never fall asleep.
        if (at.x == b->GetPosition().x && at.y == b->GetPosition().y && angle == b->GetAngle()) return;
        b->SetTransform(at, angle);
        // Box2D static bodies are never awake themselves, so the bodies already in contact, such
        // as a box lying on a moved shelf, are woken one by one.
        if (b->GetType() == b2_staticBody)
            for (b2ContactEdge* e = b->GetContactList(); e; e = e->next) e->other->SetAwake(true);
        else
            b->SetAwake(true);
    };
    // Dynamic bodies are left out: the simulation decides their place, and following the object
    // would override it.
    for (auto& [rb, b] : bodies)
        if (b && b->GetType() != b2_dynamicBody) follow(b, rb->Owner());
    // Only bodies made by Attach for a lone collider; shapes on a rigidbody's body move with that
    // body.
    for (auto& s : colliders)
        if (s.ownBody) follow(s.body, s.collider->Owner());
    // 8 velocity and 3 position iterations. The step length stays the same whatever the frame
    // took, which keeps results repeatable.
    world->Step(static_cast<float>(kStep), 8, 3);
    for (auto& [rb, b] : bodies) {
        if (!b || b->GetType() != b2_dynamicBody) continue;
        b2Vec2 p = b->GetPosition();
        GameObject& o = rb->Owner();
        // Box2D knows only the plane, so the object's own z is carried over.
        Vec3 old = o.WorldPosition();
        o.SetWorldPosition({p.x * kScale, p.y * kScale, old.z});
        if (!rb->freezeRotation) o.rect.localRotation = b->GetAngle() * 180.f / 3.14159265f;
    }
}

bool PhysicsWorld::Touching(const Collider2D& a, const Collider2D& b) const {
    const ColliderState* sa = StateOf(a);
    const ColliderState* sb = StateOf(b);
    // Only the first body needs a check, as its contact list is walked; a second collider without
    // a body has no fixtures and matches nothing.
    if (!sa || !sb || !sa->body) return false;
    auto mine = [](const std::vector<b2Fixture*>& list, b2Fixture* f) {
        for (auto* x : list)
            if (x == f) return true;
        return false;
    };
    for (b2ContactEdge* e = sa->body->GetContactList(); e; e = e->next) {
        b2Contact* c = e->contact;
        // Box2D lists a contact as soon as the bounding boxes overlap, which is not yet touching.
        if (!c->IsTouching()) continue;
        b2Fixture* fa = c->GetFixtureA();
        b2Fixture* fb = c->GetFixtureB();
        // The body may carry other colliders' shapes too, so both fixtures must belong to this
        // pair. Box2D chooses which is A and which is B, hence both orders.
        if ((mine(sa->fixtures, fa) && mine(sb->fixtures, fb)) || (mine(sa->fixtures, fb) && mine(sb->fixtures, fa)))
            return true;
    }
    return false;
}

// --- components ---

void Rigidbody2D::Describe(Describer<Rigidbody2D>& d) {
    d.Field("bodyType", &Rigidbody2D::bodyType).Field("gravityScale", &Rigidbody2D::gravityScale)
     .Field("density", &Rigidbody2D::density).Field("freezeRotation", &Rigidbody2D::freezeRotation);
}

BodyType Rigidbody2D::Type() const {
    if (bodyType == "kinematic") return BodyType::Kinematic;
    if (bodyType == "static") return BodyType::Static;
    // Any other text, including different capitals, counts as dynamic.
    return BodyType::Dynamic;
}

void Rigidbody2D::SetBodyType(BodyType t) {
    // Stored even when there is no body yet, since Build takes the type from this text.
    bodyType = t == BodyType::Dynamic ? "dynamic" : t == BodyType::Kinematic ? "kinematic" : "static";
    if (!body) return;
    body->SetType(t == BodyType::Dynamic ? b2_dynamicBody : t == BodyType::Kinematic ? b2_kinematicBody : b2_staticBody);
    if (t != BodyType::Dynamic) {
        // A kinematic body keeps moving at whatever velocity it has, so one caught in mid-fall
        // would drift away from its object during each step.
        body->SetLinearVelocity({0, 0});
        body->SetAngularVelocity(0);
    } else {
        // Handed over where the object is now: a finger may have moved it since the last step.
        Vec3 p = Owner().WorldPosition();
        body->SetTransform(ToMetres({p.x, p.y}), WorldAngle(Owner()));
    }
    body->SetAwake(true);
}

void Rigidbody2D::OnEnable() { Host().Physics().Add(*this); }
void Rigidbody2D::OnDisable() { Host().Physics().Remove(*this); }

void Collider2D::OnEnable() { Host().Physics().Add(*this); }
void Collider2D::OnDisable() { Host().Physics().Remove(*this); }

Vec2 Collider2D::ShapeSize() const {
    // Both sides must be positive to count: a size of 50 x 0 takes the object's whole rectangle,
    // not just its height.
    Vec2 s = (size.x > 0 && size.y > 0) ? size : Owner().Size();
    Affine m = Owner().LocalToCanvas();
    // The lengths of the map's two axes give the scale free of rotation. An object scaled 2 x 1
    // and turned 90 degrees has a = 0 and b = 2, so 50 x 30 becomes 100 x 30.
    return {s.x * std::sqrt(m.a * m.a + m.b * m.b), s.y * std::sqrt(m.c * m.c + m.d * m.d)};
}

namespace {
b2FixtureDef FixtureFor(const Collider2D& c, const b2Shape& shape) {
    b2FixtureDef f;
    // Only a pointer to the caller's shape, which must outlive the CreateFixture call; Box2D
    // clones it there.
    f.shape = &shape;
    f.friction = c.friction;
    auto* rb = c.Owner().Get<Rigidbody2D>();
    f.density = rb ? rb->density : 1;
    return f;
}
// Where the collider's centre sits in its body's frame (a bare collider's body is its own object).
b2Vec2 CentreInBody(const Collider2D& c, const b2Body& body, Vec2 offset) {
    const GameObject& o = c.Owner();
    Rect r = o.LocalRect();
    Vec2 local{r.x + r.w / 2 + offset.x, r.y + r.h / 2 + offset.y};
    // Going through the canvas applies the object's scale and rotation to the offset, and works
    // when the body belongs to a turned object. It relies on the body already standing where the
    // object is.
    Vec2 world = o.LocalToCanvas().Apply(local);
    return body.GetLocalPoint(ToMetres(world));
}
}  // namespace

void BoxCollider2D::AddShapes(b2Body& body, std::vector<b2Fixture*>& out, Vec2 off) const {
    Vec2 s = ShapeSize();
    b2PolygonShape box;
    // SetAsBox takes half sizes: 100 x 40 canvas units give 0.5 and 0.2 metres.
    box.SetAsBox(s.x / 2 / kScale, s.y / 2 / kScale, CentreInBody(*this, body, off), 0);
    auto def = FixtureFor(*this, box);
    out.push_back(body.CreateFixture(&def));
}

void CapsuleCollider2D::AddShapes(b2Body& body, std::vector<b2Fixture*>& out, Vec2 off) const {
    Vec2 s = ShapeSize();
    b2Vec2 centre = CentreInBody(*this, body, off);
    bool vertical = s.y >= s.x;
    float radius = (vertical ? s.x : s.y) / 2 / kScale;
    // Distance from the centre to each circle's centre. For 40 x 100 the radius is 0.2 and this is
    // 0.3, so the capsule reaches 0.5 metres each way, its full height.
    float half = ((vertical ? s.y : s.x) / 2) / kScale - radius;
    b2Vec2 axis = vertical ? b2Vec2{0, half} : b2Vec2{half, 0};
    // With equal sides there is no straight part, and Box2D does not accept a box without area;
    // the circles alone make the shape.
    if (half > 0) {
        b2PolygonShape box;
        box.SetAsBox(vertical ? radius : half, vertical ? half : radius, centre, 0);
        auto def = FixtureFor(*this, box);
        out.push_back(body.CreateFixture(&def));
    }
    for (float sign : {-1.f, 1.f}) {
        b2CircleShape circle;
        circle.m_radius = radius;
        circle.m_p = centre + sign * axis;
        auto def = FixtureFor(*this, circle);
        out.push_back(body.CreateFixture(&def));
    }
}

}  // namespace qm
