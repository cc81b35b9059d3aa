#pragma once
#include "engine/Component.h"

namespace qm {

class Canvas;

// A finger moves in screen pixels, a room's elements in canvas units: the pixels divided by the
// scale factor of the canvas on the scene object "MainCanvas". Every element that follows the
// finger converts through these two calls.

// The canvas of the active "MainCanvas" (nullptr if that object carries none). Without such an
// object the handler that asked ends here, as at an empty reference.
Canvas* RequireMainCanvas(const Engine& engine);

// The pointer's movement since its previous notification, in canvas units. An empty canvas ends
// the handler, so an element that found none stays where it is.
Vec2 CanvasDelta(const Ref<Canvas>& canvas, const PointerEventData& eventData);

}  // namespace qm
