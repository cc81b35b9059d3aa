#pragma once

namespace qm {
class Registry;
// The engine's own component types: UI, animation, audio, physics.
void RegisterEngine(Registry& registry);
}  // namespace qm
