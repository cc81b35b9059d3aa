#pragma once

namespace qm {
class Registry;
// The engine's own component types: UI, animation, audio, physics.
void RegisterPlatform(Registry& registry);
}  // namespace qm
