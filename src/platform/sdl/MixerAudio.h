#pragma once
#include <map>
#include <set>
#include <string>

#include "engine/Audio.h"
#include "engine/Object.h"

typedef struct _Mix_Music Mix_Music;
struct Mix_Chunk;

namespace qm {

class Log;

struct MixerLibrary;

// Music through SDL2_mixer: one audio source at a time owns the music stream. With no
// audio device the game runs silent; the sources keep their state either way.
// SDL2_mixer and its codecs are loaded only when the device opens: deferred, that is after the
// first frame is on screen (Open), and the music asked for until then starts there.
class MixerAudio final : public AudioDevice {
public:
    explicit MixerAudio(std::string audioDir, bool deferred = false);
    ~MixerAudio() override;
    MixerAudio(const MixerAudio&) = delete;
    MixerAudio& operator=(const MixerAudio&) = delete;

    // Loads the library and opens the device, once; then plays what was asked for meanwhile.
    void Open();
    bool Opened() const { return tried; }
    // Empty when sound works; otherwise why it does not, for the log.
    const std::string& SilentReason() const { return silentReason; }
    // Where clip problems are reported (the current engine's log).
    void SetLog(Log* l) { log = l; }

    void Play(AudioSource& source) override;
    void Pause(AudioSource& source) override;
    void Stop(AudioSource& source) override;
    void PlayEffect(const std::string& clip, float volume) override;

    // While minimised the music holds; it comes back only if its source still plays.
    void Suspend(bool minimised);
    // Music is coming out of the device right now.
    bool Audible() const;

private:
    bool Load(const std::string& clip);
    void Unload();
    void Report(const std::string& line);

    std::string audioDir;
    std::string silentReason;
    bool open = false;
    bool tried = false;
    const MixerLibrary* mix = nullptr;
    bool suspended = false;
    Log* log = nullptr;
    Ref<AudioSource> current;
    Mix_Music* music = nullptr;
    std::string loadedClip;
    std::set<std::string> reported;
    std::map<std::string, Mix_Chunk*> effects;  // loaded on first use; null for a clip that failed
};

}  // namespace qm
