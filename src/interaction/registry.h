#pragma once

namespace qm {
class Registry;
void RegisterInteraction(Registry& registry);
}  // namespace qm
