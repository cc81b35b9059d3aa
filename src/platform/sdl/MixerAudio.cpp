#include "MixerAudio.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include <SDL.h>
#include <SDL_mixer.h>

#include "AssetFile.h"
#include "platform/Files.h"
#include "platform/Log.h"

namespace qm {

namespace {
// With no device SDL tries every driver in turn, which fills stderr with ALSA complaints and
// costs a tenth of a second at shutdown: skip it when nothing could answer.
bool AnythingToPlayOn() {
    if (const char* d = SDL_GetHint(SDL_HINT_AUDIODRIVER); d && *d) return true;
    if (std::getenv("PULSE_SERVER")) return true;
    std::error_code ec;
    if (const char* run = std::getenv("XDG_RUNTIME_DIR"))
        for (const char* socket : {"/pulse/native", "/pipewire-0"})
            if (std::filesystem::exists(std::string(run) + socket, ec)) return true;
    for (auto& entry : std::filesystem::directory_iterator("/dev/snd", ec))
        if (entry.path().filename().string().rfind("pcm", 0) == 0) return true;
    return false;
}
}  // namespace

MixerAudio::MixerAudio(std::string dir) : audioDir(std::move(dir)) {
    if (!AnythingToPlayOn()) {
        silentReason = "no sound server and no sound card";
        return;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        silentReason = SDL_GetError();
        return;
    }
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 2048) != 0) {
        silentReason = Mix_GetError();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    open = true;
}

MixerAudio::~MixerAudio() {
    if (!open) return;
    Unload();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void MixerAudio::Report(const std::string& line) {
    if (!reported.insert(line).second) return;
    if (log) log->Warning(line);
}

bool MixerAudio::Load(const std::string& clip) {
    if (music && clip == loadedClip) return true;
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
    music = Mix_LoadMUS(file.c_str());
    if (!music) {
        Report(file + ": cannot play the music (" + Mix_GetError() + ")");
        return false;
    }
    loadedClip = clip;
    return true;
}

void MixerAudio::Unload() {
    if (!music) return;
    Mix_HaltMusic();
    Mix_FreeMusic(music);
    music = nullptr;
    loadedClip.clear();
}

void MixerAudio::Play(AudioSource& source) {
    if (!open) return;
    Mix_VolumeMusic(static_cast<int>(std::clamp(source.volume, 0.f, 1.f) * MIX_MAX_VOLUME));
    if (current.Get() == &source && music && Mix_PlayingMusic()) {
        if (Mix_PausedMusic() && !suspended) Mix_ResumeMusic();
        return;
    }
    current = &source;
    if (!Load(source.clip)) return;
    Mix_PlayMusic(music, source.loop ? -1 : 1);
    if (suspended) Mix_PauseMusic();
}

void MixerAudio::Pause(AudioSource& source) {
    if (open && current.Get() == &source && music) Mix_PauseMusic();
}

void MixerAudio::Stop(AudioSource& source) {
    if (!open || current.Get() != &source) return;
    Unload();
    current.Reset();
}

bool MixerAudio::Audible() const { return open && music && Mix_PlayingMusic() && !Mix_PausedMusic(); }

void MixerAudio::Suspend(bool minimised) {
    suspended = minimised;
    if (!open || !music) return;
    if (minimised) {
        Mix_PauseMusic();
        return;
    }
    AudioSource* source = current.Get();
    if (source && source->State() == AudioState::Playing) Mix_ResumeMusic();
}

}  // namespace qm
