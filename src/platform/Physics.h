#pragma once

namespace qm {

class Engine;

// Box2D under a thin wrapper (filled in by the physics work).
class PhysicsWorld {
public:
    explicit PhysicsWorld(Engine& engine) : engine(engine) {}
    void Step(double /*dt*/) {}

private:
    Engine& engine;
};

}  // namespace qm
