#pragma once
#include <cstddef>

namespace qm {

// SDL's large blocks (texture and surface pixels, megabytes each) are kept when SDL lets them
// go and handed out again for the next one of about the same size, within the same draw: a
// room switch frees the old room's textures just before it makes the new room's, and a fresh
// mapping for each costs its page faults and the kernel's zeroing again. A request it cannot
// serve frees as much of what is kept first, and the rest goes at the end of every draw, so
// it never adds to the peak. Install before SDL starts.
void InstallPixelPool();
// Frees whatever is kept.
void DrainPixelPool();
// A block of this size made and its pages put in on a thread of its own, kept for the next
// request: the first draw makes a full-screen picture while the game is still starting.
void WarmPixelBlock(size_t bytes);

}  // namespace qm
