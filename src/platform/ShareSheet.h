#pragma once

namespace qm {

class Engine;

// Share sheet stand-in (filled in by the sharing work).
class ShareSheet {
public:
    explicit ShareSheet(Engine& engine) : engine(engine) {}
    void BeginFrame() {}

private:
    Engine& engine;
};

}  // namespace qm
