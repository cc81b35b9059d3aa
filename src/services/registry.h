#pragma once

namespace qm {

class Registry;

// The services' own scene types (the share sheet's buttons).
void RegisterServices(Registry& registry);

}  // namespace qm
