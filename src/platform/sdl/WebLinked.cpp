
// Built into the browser build only.
#ifdef __EMSCRIPTEN__
#include "WebLinked.h"

#include <cstring>

#include <SDL_mixer.h>

namespace qm {

// The caller has to cast the result back to the function's exact type before calling it:
// WebAssembly traps an indirect call made through another signature.
void* LinkedCall(const char* name) {
    struct Call {
        const char* name;
        void* fn;
    };
// One argument gives both the text and the address, so the two cannot disagree; a misspelt
// function fails the build.
#define QM_CALL(fn) {#fn, reinterpret_cast<void*>(&fn)}
    static const Call calls[] = {
        QM_CALL(Mix_Init), QM_CALL(Mix_Quit), QM_CALL(Mix_OpenAudio), QM_CALL(Mix_CloseAudio), QM_CALL(Mix_LoadMUS),
        QM_CALL(Mix_FreeMusic), QM_CALL(Mix_PlayMusic), QM_CALL(Mix_HaltMusic), QM_CALL(Mix_PauseMusic),
        QM_CALL(Mix_ResumeMusic), QM_CALL(Mix_PlayingMusic), QM_CALL(Mix_PausedMusic), QM_CALL(Mix_VolumeMusic),
        QM_CALL(Mix_LoadWAV_RW), QM_CALL(Mix_FreeChunk), QM_CALL(Mix_VolumeChunk), QM_CALL(Mix_PlayChannelTimed),
        QM_CALL(Mix_AllocateChannels)};
#undef QM_CALL
    for (const Call& c : calls)
        if (std::strcmp(c.name, name) == 0) return c.fn;
    return nullptr;
}

}  // namespace qm

#endif  // __EMSCRIPTEN__
