#pragma once
#include <cstdint>
#include <map>
#include <set>
#include <string>

#include "TextureStore.h"

typedef struct _TTF_Font TTF_Font;

namespace qm {

// The file of a font family through fontconfig (pattern as "Quicksand:bold"), or empty if the
// family is not installed.
std::string FontconfigFile(const char* pattern, const char* family);

class Log;
struct DrawItem;

// Labels rendered by SDL_ttf in a rounded free font, wrapped to their rectangle's width and
// kept as textures until their text, size or colour changes.
class TextCache {
public:
    explicit TextCache(SDL_Renderer* renderer);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // The label in the item's colour (its alpha is applied when drawn); null if nothing to show.
    TextureStore::Entry* Get(const DrawItem& item, uint64_t drawSerial, Log& log);
    void EndDraw(uint64_t drawSerial) { store.Trim(drawSerial); }
    void Release(uint64_t drawSerial, size_t keepBytes) { store.Trim(drawSerial, keepBytes); }
    size_t TextureBytes() const { return store.Bytes(); }
    void DropTextures() { store.Clear(); }

private:
    struct Face {
        std::string file;      // empty: none installed
        std::string fallback;  // for characters the main face lacks
    };
    TTF_Font* Open(const std::string& file, int px);
    TTF_Font* Choose(const Face& face, int px, const std::string& text);

    bool ready = false;
    Face regular, bold;
    TextureStore store;
    std::map<std::pair<std::string, int>, TTF_Font*> fonts;
    std::set<std::string> reported;
    std::string keyBuffer;
};

}  // namespace qm
