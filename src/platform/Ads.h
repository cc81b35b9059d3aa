#pragma once

namespace qm {

class Engine;

// Rewarded-ad SDK stand-in (filled in by the hints work).
class AdService {
public:
    explicit AdService(Engine& engine) : engine(engine) {}
    // Delivers queued SDK callbacks; the engine calls it at the start of every frame.
    void BeginFrame() {}

private:
    Engine& engine;
};

}  // namespace qm
