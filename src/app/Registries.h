#pragma once

namespace qm {
class Registry;
// Every component type of the game, from every subsystem.
void RegisterAll(Registry& registry);
}  // namespace qm
