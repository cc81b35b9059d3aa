#pragma once

namespace qm {

// What the game runs beside the tree (the settings store, the ad stand-in, the share sheet).
// The engine knows them only by type: it hands them out, lets each look at the top of every
// frame, and drops them, newest first, once the tree is torn down.
class EngineService {
public:
    virtual ~EngineService() = default;
    virtual void BeginFrame() {}
};

}  // namespace qm
