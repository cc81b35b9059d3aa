#include "Texts.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include <SDL.h>
#include <SDL_ttf.h>

#include "platform/DrawList.h"
#include "platform/Log.h"

namespace qm {

namespace {
constexpr size_t kBudget = 48u << 20;

// Debian's fonts-quicksand first (round and friendly), DejaVu Sans as the fallback that
// covers everything else.
const char* const kRegular[] = {"/usr/share/fonts/truetype/quicksand/Quicksand-Medium.ttf",
                                "/usr/share/fonts/truetype/quicksand/Quicksand-Regular.ttf",
                                "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"};
const char* const kBold[] = {"/usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf",
                             "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"};
const char* const kFallback = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char* const kFallbackBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

template <size_t N>
std::string FirstExisting(const char* const (&files)[N]) {
    std::error_code ec;
    for (const char* f : files)
        if (std::filesystem::is_regular_file(f, ec)) return f;
    return {};
}

std::string IfExists(const char* file) {
    std::error_code ec;
    return std::filesystem::is_regular_file(file, ec) ? file : "";
}

// Code points of UTF-8 text; a broken sequence reads as U+FFFD.
template <class F>
void ForEachCodePoint(const std::string& s, F fn) {
    for (size_t i = 0; i < s.size();) {
        auto c = static_cast<unsigned char>(s[i]);
        int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (len == 0 || i + len > s.size()) {
            fn(0xFFFDu);
            ++i;
            continue;
        }
        uint32_t cp = len == 1 ? c : c & (0x7F >> len);
        bool ok = true;
        for (int k = 1; k < len; ++k) {
            auto cc = static_cast<unsigned char>(s[i + k]);
            if ((cc >> 6) != 2) ok = false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        fn(ok ? cp : 0xFFFDu);
        i += ok ? len : 1;
    }
}

int WrapAlign(HAlign a) {
    switch (a) {
        case HAlign::Left: return TTF_WRAPPED_ALIGN_LEFT;
        case HAlign::Right: return TTF_WRAPPED_ALIGN_RIGHT;
        default: return TTF_WRAPPED_ALIGN_CENTER;
    }
}
}  // namespace

TextCache::TextCache(SDL_Renderer* renderer) : store(renderer, kBudget) {
    ready = TTF_Init() == 0;
    regular = {FirstExisting(kRegular), IfExists(kFallback)};
    bold = {FirstExisting(kBold), IfExists(kFallbackBold)};
    if (bold.file.empty()) bold = regular;
}

TextCache::~TextCache() {
    store.Clear();
    for (auto& [key, font] : fonts)
        if (font) TTF_CloseFont(font);
    if (ready) TTF_Quit();
}

TTF_Font* TextCache::Open(const std::string& file, int px) {
    if (file.empty()) return nullptr;
    auto key = std::make_pair(file, px);
    auto it = fonts.find(key);
    if (it != fonts.end()) return it->second;
    TTF_Font* font = TTF_OpenFont(file.c_str(), px);
    if (font) TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    return fonts[key] = font;
}

TTF_Font* TextCache::Choose(const Face& face, int px, const std::string& text) {
    TTF_Font* main = Open(face.file, px);
    if (!main || face.fallback.empty() || face.fallback == face.file) return main ? main : Open(face.fallback, px);
    bool missing = false;
    ForEachCodePoint(text, [&](uint32_t cp) {
        if (!missing && cp > ' ' && !TTF_GlyphIsProvided32(main, cp)) missing = true;
    });
    if (!missing) return main;
    TTF_Font* other = Open(face.fallback, px);
    return other ? other : main;
}

TextureStore::Entry* TextCache::Get(const DrawItem& item, uint64_t drawSerial, Log& log) {
    int px = std::clamp(static_cast<int>(std::lround(item.fontPx)), 1, 1024);
    int wrap = std::max(0, static_cast<int>(std::lround(item.size.x)));
    // Built in a buffer kept between draws: looking a label up allocates nothing.
    char tail[64];
    int n = std::snprintf(tail, sizeof tail, "\x1f%d%c%d/%d/%d,%d,%d", px, item.bold ? 'b' : 'r', wrap, static_cast<int>(item.align),
                          item.color.r, item.color.g, item.color.b);
    std::string& key = keyBuffer;
    key.assign(item.text);
    key.append(tail, static_cast<size_t>(n));
    if (auto* e = store.Find(key, drawSerial)) return e;
    if (reported.count(key)) return nullptr;
    bool blank = true;
    ForEachCodePoint(item.text, [&](uint32_t cp) { blank = blank && cp <= ' '; });
    if (blank) return nullptr;

    TTF_Font* font = ready ? Choose(item.bold ? bold : regular, px, item.text) : nullptr;
    if (!font) {
        if (reported.insert("no font").second)
            log.Error(std::string("no font for labels (") + (ready ? "install fonts-quicksand or fonts-dejavu-core" : TTF_GetError()) +
                      "); texts are not drawn");
        return nullptr;
    }
    TTF_SetFontWrappedAlign(font, WrapAlign(item.align));
    SDL_Color color{item.color.r, item.color.g, item.color.b, 255};
    SDL_Surface* surface = TTF_RenderUTF8_Blended_Wrapped(font, item.text.c_str(), color, static_cast<Uint32>(wrap));
    if (!surface) {
        reported.insert(key);
        log.Error("cannot draw the label \"" + item.text.substr(0, 40) + "\": " + TTF_GetError());
        return nullptr;
    }
    return store.Put(key, surface, drawSerial);
}

}  // namespace qm
