#pragma once

namespace qm {
class Registry;
void RegisterHints(Registry& registry);
}  // namespace qm
