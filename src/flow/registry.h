#pragma once

namespace qm {
class Registry;
void RegisterFlow(Registry& registry);
}  // namespace qm
