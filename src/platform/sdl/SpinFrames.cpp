/*
 * Spots sprites that turn steadily from draw to draw and serves them from an atlas of frames
 * turned beforehand. Turning keeps a streak per sprite; once it says yes, Get finds the sprite's
 * set or lays one out with Place and paints it with Make. EndDraw closes each draw, dropping idle
 * sets and stale streaks. Everything hangs on drawSerial growing by exactly one per draw: a gap
 * reads as an absence and restarts the streak.
 */
#include "SpinFrames.h"

#include <algorithm>
#include <cmath>

#include <SDL.h>

namespace qm {

namespace {
int StepOf(float angle) {
    long step = std::lround(angle * SpinFrames::kSteps / 360.0);
    // The second modulo brings negative turns into range: -10 degrees is step -2, then 70. 358
    // degrees rounds to step 72 and wraps to 0.
    return static_cast<int>(((step % SpinFrames::kSteps) + SpinFrames::kSteps) % SpinFrames::kSteps);
}

// The box a w x h sprite turned by angle fills, with a pixel to spare on each side for the
// smoothed edge.
void TurnedSize(int w, int h, double angle, int& tw, int& th) {
    // A 100 x 50 sprite at 45 degrees needs 106.07 each way, so 107 and the spare 2 make 109.
    double rad = angle * 3.14159265358979 / 180, cs = std::fabs(std::cos(rad)), sn = std::fabs(std::sin(rad));
    tw = static_cast<int>(std::ceil(w * cs + h * sn)) + 2;
    th = static_cast<int>(std::ceil(w * sn + h * cs)) + 2;
}
}  // namespace

bool SpinFrames::Turning(SDL_Texture* texture, int w, int h, bool flip, float angle, uint64_t drawSerial) {
    if (w > kLargestSide || h > kLargestSide) return false;
    for (Seen& s : seen) {
        if (s.texture != texture || s.w != w || s.h != h || s.flip != flip) continue;
        // A second copy in the same draw goes with the first.
        if (s.serial == drawSerial) return s.turns >= kSettled;
        // Only a turn that lands on the frames' steps (a spinner's) counts: a sprite swinging
        // through other angles (a wagging tail) is drawn turned exactly, so it looks as always.
        bool turned = s.serial + 1 == drawSerial && s.angle != angle && OnStep(angle);
        // A spinner first noted at 5 degrees and moving 5 a draw reaches 30 turns at 155. One draw
        // at rest, off the steps or missed puts it back to 0.
        s.turns = turned ? s.turns + 1 : 0;
        s.angle = angle;
        s.serial = drawSerial;
        return s.turns >= kSettled;
    }
    // A sprite at angle 0 gets no entry until it first turns, so resting sprites leave Tracking
    // false.
    if (angle != 0) seen.push_back({texture, w, h, flip, angle, drawSerial, 0});
    return false;
}

bool SpinFrames::OnStep(float angle) {
    // In units of one step: 10 degrees is 2 and passes, 12 is 2.4 and does not.
    float steps = angle / (360.0f / kSteps);
    return std::fabs(steps - std::round(steps)) < 1e-3f;
}

SpinFrames::Frame SpinFrames::FrameOf(const Set& set, float angle) { return {set.atlas, set.cells[StepOf(angle)]}; }

SpinFrames::Frame SpinFrames::Get(SDL_Texture* texture, int w, int h, bool flip, float angle, uint64_t drawSerial) {
    for (Set& s : sets)
        if (s.source == texture && s.w == w && s.h == h && s.flip == flip) {
            s.lastUsed = drawSerial;
            return FrameOf(s, angle);
        }
    Set set{texture, w, h, flip, drawSerial, 0, nullptr, {}};
    int atlasW = 0, atlasH = 0;
    // Place comes first, so a set over the budget never creates a texture. A failed set is not
    // stored, and the next call tries again.
    if (!Place(set, atlasW, atlasH) || !Make(set, atlasW, atlasH)) {
        if (set.atlas) SDL_DestroyTexture(set.atlas);
        return {};
    }
    bytes += set.bytes;
    sets.push_back(set);
    return FrameOf(set, angle);
}

bool SpinFrames::Place(Set& set, int& atlasW, int& atlasH) const {
    // Rows eight of the widest frames wide: the texture stays near square.
    int widest = 0;
    for (int i = 0; i < kSteps; ++i) {
        TurnedSize(set.w, set.h, i * 360.0 / kSteps, set.cells[i].w, set.cells[i].h);
        widest = std::max(widest, set.cells[i].w);
    }
    int rowLimit = widest * 8, x = 0, y = 0, rowH = 0;
    atlasW = 0;
    for (SDL_Rect& c : set.cells) {
        // Narrower frames may fit more than eight to a row. No frame is wider than the limit, so
        // the first never wraps.
        if (x + c.w > rowLimit) {
            x = 0;
            y += rowH;
            rowH = 0;
        }
        c.x = x;
        c.y = y;
        x += c.w;
        rowH = std::max(rowH, c.h);
        atlasW = std::max(atlasW, x);
    }
    atlasH = y + rowH;
    set.bytes = static_cast<size_t>(atlasW) * atlasH * 4;
    return atlasW > 0 && atlasH > 0 && bytes + set.bytes <= kBudgetBytes;
}

bool SpinFrames::Make(Set& set, int atlasW, int atlasH) {
    set.atlas = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, atlasW, atlasH);
    if (!set.atlas) return false;
    SDL_Texture* before = SDL_GetRenderTarget(renderer);
    if (SDL_SetRenderTarget(renderer, set.atlas) != 0) return false;
    SDL_BlendMode blend = SDL_BLENDMODE_NONE;
    Uint8 r = 255, g = 255, b = 255, a = 255;
    // The source texture is also drawn elsewhere with its own tint and fade, so its state is saved
    // here and put back after the loop.
    SDL_GetTextureBlendMode(set.source, &blend);
    SDL_GetTextureColorMod(set.source, &r, &g, &b);
    SDL_GetTextureAlphaMod(set.source, &a);
    // Turned as they are, straight alpha and all: tint and fading come when a frame is drawn.
    SDL_SetTextureColorMod(set.source, 255, 255, 255);
    SDL_SetTextureAlphaMod(set.source, 255);
    SDL_SetTextureBlendMode(set.source, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
    bool ok = SDL_RenderClear(renderer) == 0;
    for (int i = 0; i < kSteps && ok; ++i) {
        const SDL_Rect& c = set.cells[i];
        // Centred in its cell, since SDL turns the copy about the middle of dst when no centre is
        // given.
        SDL_FRect dst{c.x + (c.w - set.w) / 2.f, c.y + (c.h - set.h) / 2.f, float(set.w), float(set.h)};
        ok = SDL_RenderCopyExF(renderer, set.source, nullptr, &dst, i * 360.0 / kSteps, nullptr,
                               set.flip ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE) == 0;
    }
    SDL_SetRenderTarget(renderer, before);
    SDL_SetTextureBlendMode(set.source, blend);
    SDL_SetTextureColorMod(set.source, r, g, b);
    SDL_SetTextureAlphaMod(set.source, a);
    SDL_SetTextureBlendMode(set.atlas, SDL_BLENDMODE_BLEND);
    return ok;
}

void SpinFrames::EndDraw(uint64_t drawSerial) {
    std::erase_if(sets, [&](Set& s) {
        if (s.lastUsed == drawSerial) return false;
        // The set's share of the budget goes back with its texture, making room for later sets.
        bytes -= s.bytes;
        SDL_DestroyTexture(s.atlas);
        return true;
    });
    std::erase_if(seen, [&](const Seen& s) { return s.serial + 1 < drawSerial; });
}

void SpinFrames::Clear() {
    for (Set& s : sets) SDL_DestroyTexture(s.atlas);
    sets.clear();
    seen.clear();
    bytes = 0;
}

}  // namespace qm
