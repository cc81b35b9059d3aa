/*
 * Registers the interaction components with the given registry, each under a string equal to its
 * class name.
 */
#include "interaction/registry.h"

#include "interaction/Box.h"
#include "interaction/DragDrop.h"
#include "interaction/Dragable.h"
#include "interaction/GotAnItem.h"
#include "interaction/Inventory.h"
#include "interaction/PageSwiper.h"
#include "interaction/PressWidgets.h"
#include "engine/Registry.h"

namespace qm {

// The names are plain string literals, so renaming a class leaves its registered name unchanged;
// PointerDown, DogOnClick and Door all come from PressWidgets.h.
void RegisterInteraction(Registry& r) {
    r.Add<DragDrop>("DragDrop");
    r.Add<GotAnItem>("GotAnItem");
    r.Add<Dismiss>("Dismiss");
    r.Add<Box>("Box");
    r.Add<Inventory>("Inventory");
    r.Add<PageSwiper>("PageSwiper");
    r.Add<Dragable>("Dragable");
    r.Add<PointerDown>("PointerDown");
    r.Add<DogOnClick>("DogOnClick");
    r.Add<Door>("Door");
}

}  // namespace qm
