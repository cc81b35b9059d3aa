/*
 * Plays one music stream and short overlapping effects through SDL2_mixer, whose calls are looked
 * up at run time in MixerLibrary. Open tries the device once; if that fails, silentReason says why
 * and the playing calls do nothing. Play makes a source the owner of the stream (current) and
 * loads its clip, while Pause and Stop act only for that owner. Before Open, a played source is
 * just remembered, and Open starts it. Suspend holds the music and drops effects, leaving the
 * source's state alone.
 */
#include "MixerAudio.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include <SDL.h>
#include <SDL_mixer.h>

#include "AssetFile.h"
#include "LazyLibrary.h"
#include "engine/Files.h"
#include "engine/Log.h"

namespace qm {

namespace {
// With no device SDL tries every driver in turn, which fills stderr with ALSA complaints and
// costs a tenth of a second at shutdown: skip it when nothing could answer.
bool AnythingToPlayOn() {
#ifdef __EMSCRIPTEN__
    return true;  // the page's Web Audio, which starts at the first touch
#endif
    // SDL_GetHint also sees the environment variable, so a driver named by hand is tried without
    // looking any further for a device.
    if (const char* d = SDL_GetHint(SDL_HINT_AUDIODRIVER); d && *d) return true;
    if (std::getenv("PULSE_SERVER")) return true;
    std::error_code ec;
    if (const char* run = std::getenv("XDG_RUNTIME_DIR"))
        for (const char* socket : {"/pulse/native", "/pipewire-0"})
            if (std::filesystem::exists(std::string(run) + socket, ec)) return true;
    // A missing /dev/snd gives an empty loop, not an exception. A name such as pcmC0D0p counts; a
    // control node such as controlC0 does not.
    for (auto& entry : std::filesystem::directory_iterator("/dev/snd", ec))
        if (entry.path().filename().string().rfind("pcm", 0) == 0) return true;
    return false;
}
}  // namespace

// SDL2_mixer's calls, looked up when the device opens: linking it would load it and its dozens
// of codec libraries before the first frame.
struct MixerLibrary {
    // Bind casts whatever address it finds to these types, so each signature must match
    // SDL_mixer.h.
    int (*Init)(int);
    void (*Quit)();
    int (*OpenAudio)(int, Uint16, int, int);
    void (*CloseAudio)();
    Mix_Music* (*LoadMUS)(const char*);
    void (*FreeMusic)(Mix_Music*);
    int (*PlayMusic)(Mix_Music*, int);
    int (*HaltMusic)();
    void (*PauseMusic)();
    void (*ResumeMusic)();
    int (*PlayingMusic)();
    int (*PausedMusic)();
    int (*VolumeMusic)(int);
    Mix_Chunk* (*LoadWAV_RW)(SDL_RWops*, int);
    void (*FreeChunk)(Mix_Chunk*);
    int (*VolumeChunk)(Mix_Chunk*, int);
    int (*PlayChannelTimed)(int, Mix_Chunk*, int, int);
    int (*AllocateChannels)(int);

    // Null, with the reason, if the library or one of its calls is missing.
    static const MixerLibrary* Load(std::string& error) {
        // Shared by every MixerAudio and not unloaded, so a bound pointer stays valid until the
        // process ends.
        static MixerLibrary lib;
        static LazyLibrary so("libSDL2_mixer-2.0.so.0", "SDL2_mixer");
        static bool bound = false;
        if (!bound && so.Open()) {
            // The names are looked up once. If one is missing, the error keeps the first such name
            // and Load returns null now and on later calls, so a half-filled table is never handed
            // out.
            bound = true;
            so.Bind(lib.Init, "Mix_Init");
            so.Bind(lib.Quit, "Mix_Quit");
            so.Bind(lib.OpenAudio, "Mix_OpenAudio");
            so.Bind(lib.CloseAudio, "Mix_CloseAudio");
            so.Bind(lib.LoadMUS, "Mix_LoadMUS");
            so.Bind(lib.FreeMusic, "Mix_FreeMusic");
            so.Bind(lib.PlayMusic, "Mix_PlayMusic");
            so.Bind(lib.HaltMusic, "Mix_HaltMusic");
            so.Bind(lib.PauseMusic, "Mix_PauseMusic");
            so.Bind(lib.ResumeMusic, "Mix_ResumeMusic");
            so.Bind(lib.PlayingMusic, "Mix_PlayingMusic");
            so.Bind(lib.PausedMusic, "Mix_PausedMusic");
            so.Bind(lib.VolumeMusic, "Mix_VolumeMusic");
            so.Bind(lib.LoadWAV_RW, "Mix_LoadWAV_RW");
            so.Bind(lib.FreeChunk, "Mix_FreeChunk");
            so.Bind(lib.VolumeChunk, "Mix_VolumeChunk");
            so.Bind(lib.PlayChannelTimed, "Mix_PlayChannelTimed");
            so.Bind(lib.AllocateChannels, "Mix_AllocateChannels");
        }
        error = so.Error();
        return error.empty() ? &lib : nullptr;
    }
};

MixerAudio::MixerAudio(std::string dir, bool deferred) : audioDir(std::move(dir)) {
    if (!deferred) Open();
}

void MixerAudio::Open() {
    if (tried) return;
    // Set before any step can fail: a failed open is not retried, and Play then stops remembering
    // sources.
    tried = true;
    if (!AnythingToPlayOn()) {
        silentReason = "no sound server and no sound card";
        return;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        silentReason = SDL_GetError();
        return;
    }
    mix = MixerLibrary::Load(silentReason);
    if (!mix) {
        // Each failure from here on undoes the steps that had succeeded, because the destructor
        // does nothing unless open was set.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    mix->Init(MIX_INIT_OGG);
    // 2048 sample frames at 44100 Hz make a buffer of about 46 ms.
    if (mix->OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 2048) != 0) {
        silentReason = SDL_GetError();  // Mix_GetError is SDL's
        mix->Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    open = true;
    mix->AllocateChannels(8);  // room cues may overlap: a knock over a creak
    // The music a source asked for before the device was there.
    AudioSource* waiting = current.Get();
    // Cleared first, so a source that has stopped playing since is not left as owner; Play sets it
    // again for one that has not.
    current.Reset();
    if (waiting && waiting->State() == AudioState::Playing) Play(*waiting);
}

MixerAudio::~MixerAudio() {
    if (!open) return;
    // Music and chunks must go while the mixer is still open, before CloseAudio and Quit.
    Unload();
    for (auto& [clip, chunk] : effects)
        if (chunk) mix->FreeChunk(chunk);
    mix->CloseAudio();
    mix->Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void MixerAudio::Report(const std::string& line) {
    // The set of reported lines outlives a change of log, so a clip that fails on every play is
    // still reported once.
    if (!reported.insert(line).second) return;
    if (log) log->Warning(line);
}

bool MixerAudio::Load(const std::string& clip) {
    if (music && clip == loadedClip) return true;
    // The old music goes before the new clip is checked, so a clip that fails leaves silence and
    // an empty loadedClip.
    Unload();
    if (!IsSafeAssetName(clip)) {
        Report("music '" + clip + "': not a file under audio/, not played");
        return false;
    }
    std::string file = audioDir + "/" + clip, problem;
    if (!CheckRegularFile(file, FileCap::Music, problem)) {
        Report(problem + "; the music is not played");
        return false;
    }
    music = mix->LoadMUS(file.c_str());
    if (!music) {
        Report(file + ": cannot play the music (" + SDL_GetError() + ")");
        return false;
    }
    loadedClip = clip;
    return true;
}

void MixerAudio::Unload() {
    if (!music) return;
    mix->HaltMusic();
    mix->FreeMusic(music);
    music = nullptr;
    loadedClip.clear();
}

void MixerAudio::Play(AudioSource& source) {
    if (!open) {
        if (!tried) current = &source;  // played once the device opens, if still playing then
        return;
    }
    // A volume of 0.5 becomes 64 of 128; values outside 0 to 1 are clamped.
    mix->VolumeMusic(static_cast<int>(std::clamp(source.volume, 0.f, 1.f) * MIX_MAX_VOLUME));
    // The mixer counts paused music as playing, so a repeated Play from the owner sets the volume
    // and resumes at the same place instead of starting over.
    if (current.Get() == &source && music && mix->PlayingMusic()) {
        if (mix->PausedMusic() && !suspended) mix->ResumeMusic();
        return;
    }
    // The source becomes owner even if its clip fails to load, so the previous owner can no longer
    // pause or stop anything.
    current = &source;
    if (!Load(source.clip)) return;
    mix->PlayMusic(music, source.loop ? -1 : 1);
    // Started and held at once, so that Suspend(false) has only to resume it.
    if (suspended) mix->PauseMusic();
}

void MixerAudio::Pause(AudioSource& source) {
    if (open && current.Get() == &source && music) mix->PauseMusic();
}

void MixerAudio::Stop(AudioSource& source) {
    // A source that has lost the stream must not silence its successor. Before the device opens,
    // this withdraws the remembered request.
    if (current.Get() != &source) return;
    if (open) Unload();
    current.Reset();
}

bool MixerAudio::Audible() const { return open && music && mix->PlayingMusic() && !mix->PausedMusic(); }

void MixerAudio::Suspend(bool minimised) {
    // Kept even with no device or music yet, since Play and PlayEffect read it later.
    suspended = minimised;
    if (!open || !music) return;
    if (minimised) {
        mix->PauseMusic();
        return;
    }
    AudioSource* source = current.Get();
    if (source && source->State() == AudioState::Playing) mix->ResumeMusic();
}

void MixerAudio::PlayEffect(const std::string& clip, float volume) {
    if (!open || suspended) return;  // a cue missed while silent is not owed later
    auto found = effects.find(clip);
    if (found == effects.end()) {
        Mix_Chunk* chunk = nullptr;
        std::string file = audioDir + "/" + clip, problem;
        // The name is checked before the path built from it is used. LoadWAV_RW's 1 makes it close
        // the stream itself, whether or not it succeeds.
        if (!IsSafeAssetName(clip))
            Report("sound '" + clip + "': not a file under audio/, not played");
        else if (!CheckRegularFile(file, FileCap::Music, problem))
            Report(problem + "; the sound is not played");
        else if (SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb"); !rw || !(chunk = mix->LoadWAV_RW(rw, 1)))
            Report(file + ": cannot play the sound (" + SDL_GetError() + ")");
        found = effects.emplace(clip, chunk).first;
    }
    if (!found->second) return;
    // The volume belongs to the chunk, so it also changes copies of this clip that are still
    // sounding.
    mix->VolumeChunk(found->second, static_cast<int>(std::clamp(volume, 0.f, 1.f) * MIX_MAX_VOLUME));
    mix->PlayChannelTimed(-1, found->second, 0, -1);  // no free channel: this cue is dropped
}

}  // namespace qm
