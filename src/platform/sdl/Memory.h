#pragma once
#include <malloc.h>

#include "PixelPool.h"

namespace qm {

// The heap settings the game runs with, set first thing in main (and by the bench, so it
// measures what players get). Frames, rasters and textures are megabytes each and come and go
// with the rooms: a fixed threshold keeps them mapped on their own and handed back when freed,
// where glibc's sliding one would move them onto the heap after the first free and keep the
// pages. SDL's own large blocks go through the pixel pool, so a room switch reuses them.
// A browser's heap only grows, and has no mappings to hand back: nothing to set there.
inline void UseGameMemorySettings() {
#ifndef __EMSCRIPTEN__
    mallopt(M_MMAP_THRESHOLD, 256 << 10);
    mallopt(M_TRIM_THRESHOLD, 1 << 20);
    InstallPixelPool();
#endif
}

}  // namespace qm
