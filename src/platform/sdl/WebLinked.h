// The libraries linked into the browser build (WebLinked.cpp).
#pragma once

namespace qm {

// The desktop looks a lazily loaded library's calls up by name (LazyLibrary); the browser build
// links the library in, and this answers the same names with the linked calls (null for an
// unknown name). Only SDL2_mixer is asked there.
void* LinkedCall(const char* name);

}  // namespace qm
