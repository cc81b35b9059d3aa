// SDL2_mixer linked into the browser build (WebLinked.cpp).
#pragma once

namespace qm {

// The desktop looks SDL2_mixer's calls up in the library it loads; the browser build links the
// library in, and this answers the same names with the linked calls (null for an unknown name).
void* LinkedMixerCall(const char* name);

}  // namespace qm
