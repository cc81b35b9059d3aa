#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include <SDL_rect.h>

struct SDL_Renderer;
struct SDL_Texture;

namespace qm {

// A small sprite that keeps turning from one frame to the next (a spinner) is drawn from
// frames turned once at fixed steps, not turned again in software every frame, which costs
// temporary buffers each time. Made all at once the first frame it turns, into one texture
// (so drawing them sets SDL up for one source, once), kept while it goes on turning, dropped
// in the first draw without it. A sprite at rest is drawn turned exactly.
class SpinFrames {
public:
    static constexpr int kSteps = 72;  // 5 degrees: a spinner's turn per frame at 60 frames a second
    // Turned frames of every sprite together stay under this; past it, exact turning. Only
    // small sprites (a spinner, a badge) get frames, and only once they have turned for half a
    // second: a swing or a wobble is over before frames would pay for their megabytes.
    static constexpr size_t kBudgetBytes = 8u << 20;
    static constexpr int kLargestSide = 160;
    static constexpr int kSettled = 30;

    explicit SpinFrames(SDL_Renderer* renderer) : renderer(renderer) { sets.reserve(8); seen.reserve(32); }
    ~SpinFrames() { Clear(); }
    SpinFrames(const SpinFrames&) = delete;
    SpinFrames& operator=(const SpinFrames&) = delete;

    // Notes that texture is drawn w x h at angle in this draw; true if it was drawn at another
    // angle in each of the kSettled draws before (it keeps turning). Called for every turned
    // sprite of the list.
    bool Turning(SDL_Texture* texture, int w, int h, bool flip, float angle, uint64_t drawSerial);

    struct Frame {
        SDL_Texture* texture = nullptr;
        SDL_Rect src{0, 0, 0, 0};  // drawn at its own size, centred where the sprite is
    };
    // The frame nearest angle, made with its set if there is none yet; an empty frame when the
    // budget or the renderer says no. Must not be called while drawing into a clip.
    Frame Get(SDL_Texture* texture, int w, int h, bool flip, float angle, uint64_t drawSerial);

    // Some sprite turned lately: one at angle 0 may be turning through it.
    bool Tracking() const { return !seen.empty(); }
    // Sets not used in this draw go.
    void EndDraw(uint64_t drawSerial);
    void Clear();
    size_t Bytes() const { return bytes; }

private:
    struct Seen {
        SDL_Texture* texture;
        int w, h;
        bool flip;
        float angle;
        uint64_t serial;
        int turns;  // draws in a row it turned in
    };
    struct Set {
        SDL_Texture* source;
        int w, h;
        bool flip;
        uint64_t lastUsed;
        size_t bytes;
        SDL_Texture* atlas;
        SDL_Rect cells[kSteps];
    };
    // Where each frame goes in the set's texture, and its size; false past the budget.
    bool Place(Set& set, int& atlasW, int& atlasH) const;
    bool Make(Set& set, int atlasW, int atlasH);
    static Frame FrameOf(const Set& set, float angle);
    static bool OnStep(float angle);  // within a hair of one of the frames' angles

    SDL_Renderer* renderer;
    std::vector<Set> sets;
    std::vector<Seen> seen;
    size_t bytes = 0;
};

}  // namespace qm
