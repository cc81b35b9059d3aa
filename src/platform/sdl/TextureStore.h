#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;

namespace qm {

// Every pixel of the ARGB8888 rows fully opaque.
bool AllOpaque(const uint8_t* pixels, int pitch, int w, int h);

// Textures by key, least recently drawn dropped first to make room within a budget.
class TextureStore {
public:
    struct Entry {
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
        bool opaque = false;  // every pixel fully opaque: drawn with blending off
        size_t bytes = 0;
        uint64_t lastUsed = 0;
    };

    TextureStore(SDL_Renderer* renderer, size_t budgetBytes) : renderer(renderer), budget(budgetBytes) {}
    ~TextureStore() { Clear(); }
    TextureStore(const TextureStore&) = delete;
    TextureStore& operator=(const TextureStore&) = delete;

    // Marks the entry used in this draw.
    Entry* Find(const std::string& key, uint64_t drawSerial);
    // The same without marking it.
    Entry* Peek(const std::string& key);
    // Textures made by Make keep their pixels where Lock hands them out again (the software
    // renderer); others are uploaded and keep none of ours.
    bool KeepsPixels() const;
    // Takes the surface (ARGB8888, straight alpha) and frees it; nullptr if no texture could be made.
    Entry* Put(const std::string& key, SDL_Surface* surface, uint64_t drawSerial);
    // A w x h texture whose ARGB8888 pixels (straight alpha) draw() writes; nullptr if it could
    // not be made or draw() said no. draw() may set opaque (-1: not known, then looked at). The
    // software renderer hands out the texture's own pixels, so nothing is held twice.
    // likelyOpaque: made without alpha from the start (and remade with it if that was wrong).
    using Painter = std::function<bool(uint8_t* pixels, int pitch, int& opaque)>;
    Entry* Make(const std::string& key, int w, int h, uint64_t drawSerial, const Painter& draw, bool likelyOpaque = false);
    // Make in two steps, for pixels written elsewhere in between (the software renderer only):
    // Begin makes a w x h texture and hands out its pixels; Finish keeps it under key, as Make
    // would after draw() (ok false: dropped), and Abandon drops it unkept.
    struct Open {
        SDL_Texture* texture = nullptr;
        uint8_t* pixels = nullptr;
        int pitch = 0, w = 0, h = 0;
        bool likelyOpaque = false;
    };
    bool Begin(int w, int h, bool likelyOpaque, uint64_t drawSerial, Open& out);
    Entry* Finish(const std::string& key, Open& open, uint64_t drawSerial, bool ok, int opaque);
    static void Abandon(Open& open);
    void Remove(const std::string& key);
    // Drops the least recently used entries not drawn in this draw until under budget.
    void Trim(uint64_t drawSerial) { Trim(drawSerial, budget); }
    // The same down to another budget (a scene left behind keeps only this much).
    void Trim(uint64_t drawSerial, size_t toBytes);
    size_t Bytes() const { return total; }
    // Called for each entry about to be dropped to keep within a budget, while its pixels are
    // still there (the sprites write what is not yet on disk).
    using Dropping = std::function<void(const std::string& key, Entry& e)>;
    void OnDrop(Dropping call) { dropping = std::move(call); }
    void Clear();
    size_t Count() const { return entries.size(); }

private:
    Entry* Keep(const std::string& key, Entry e, uint64_t drawSerial);
    // Before a new texture is made: what neither this draw nor the one before has drawn goes
    // first, so the store holds at most its budget, or what two draws show if that is more.
    // (The draw before's stay: this draw may still ask for them, or stand them in for a sprite
    // that changes size.)
    void MakeRoom(size_t bytes, uint64_t drawSerial) { Trim(drawSerial > 0 ? drawSerial - 1 : 0, budget > bytes ? budget - bytes : 0); }

    SDL_Renderer* renderer;
    size_t budget;
    size_t total = 0;
    std::unordered_map<std::string, Entry> entries;
    Dropping dropping;
};

}  // namespace qm
