// Placeholder until the window code lands.
namespace qm {}
