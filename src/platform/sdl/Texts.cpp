#include "Texts.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <vector>

#include <SDL.h>
#include <SDL_ttf.h>

#include "engine/DrawList.h"
#include "engine/Log.h"
#include "LazyLibrary.h"

#include <strings.h>

#include <fontconfig/fontconfig.h>

namespace qm {

namespace {
// 48 MiB, counted at four bytes a pixel: about six labels of 1080 x 1920. Labels used in the
// current draw are not dropped, so the total can pass it.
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

// The order of the array is the order of preference. The error_code overload makes an unreadable
// path count as missing instead of throwing.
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

// The bytes of the UTF-8 sequence a lead byte starts; 0 for a byte that starts none.
int SequenceLength(unsigned char lead) {
    return lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 0;
}

// Code points of UTF-8 text; a broken sequence reads as U+FFFD.
template <class F>
void ForEachCodePoint(const std::string& s, F fn) {
    for (size_t i = 0; i < s.size();) {
        auto c = static_cast<unsigned char>(s[i]);
        int len = SequenceLength(c);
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

// No label texture is wider or taller than this; what lies past it is not drawn.
constexpr int kMaxSide = 8192;

// Byte length of the first n code points of s from at (or less, at its end).
size_t Advance(const std::string& s, size_t at, size_t n) {
    size_t i = at;
    while (n-- > 0 && i < s.size()) i = std::min(s.size(), i + std::max(1, SequenceLength(static_cast<unsigned char>(s[i]))));
    return i - at;
}

// Breaks text into lines no wider than wrap pixels (0: at newlines only), at spaces where it can.
// Each call measures a window only a little longer than the line it finds, so the whole layout
// takes time in proportion to the text, not to its square.
std::vector<std::string> WrapLines(TTF_Font* font, const std::string& text, int wrap) {
    std::vector<std::string> lines;
    // Even with wrap 0 a line breaks at kMaxSide.
    int limit = wrap > 0 ? std::min(wrap, kMaxSide) : kMaxSide;
    size_t start = 0;
    // The <= lets empty text, or text ending in a newline, yield a last empty line.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string paragraph = text.substr(start, end - start);
        size_t at = 0;
        do {
            int extent = 0, count = 0;
            std::string window;
            // Doubles the window until the line ends inside it: if 100 characters fit, 64 is too
            // short and 128 settles it.
            for (size_t want = 64;; want *= 2) {
                window = paragraph.substr(at, Advance(paragraph, at, want));
                if (TTF_MeasureUTF8(font, window.c_str(), limit, &extent, &count) != 0) count = 0;
                if (static_cast<size_t>(count) < want || at + window.size() >= paragraph.size()) break;
            }
            // At least one code point, even if it is wider than the limit or measuring failed;
            // otherwise the loop would not end.
            size_t fit = Advance(window, 0, static_cast<size_t>(std::max(count, 1)));
            size_t cut = fit;
            if (fit < paragraph.size() - at) {
                // The search includes the character just past the fit, so "hello world" with 5
                // fitting keeps "hello" whole; with 8 fitting it goes back to the same space. A
                // space at 0 is refused, as it would cut an empty line.
                size_t space = window.rfind(' ', fit);
                if (space != std::string::npos && space > 0) cut = space;
                else if (window[fit] == ' ') cut = fit;
            }
            lines.push_back(window.substr(0, cut));
            at += cut;
            while (at < paragraph.size() && paragraph[at] == ' ') ++at;
        } while (at < paragraph.size());
        start = end + 1;
    }
    return lines;
}

// The lines one under another, each aligned within the widest.
SDL_Surface* RenderLines(TTF_Font* font, const std::vector<std::string>& lines, SDL_Color color, HAlign align) {
    int skip = std::max(1, TTF_FontLineSkip(font));
    std::vector<SDL_Surface*> rendered;
    int width = 1, height = 0;
    for (auto& line : lines) {
        // Lines past the height limit are dropped: at a skip of 30 pixels, 273 lines remain.
        if (height + skip > kMaxSide) break;
        // A null entry still takes its row below, so blank lines keep their height.
        SDL_Surface* s = line.empty() ? nullptr : TTF_RenderUTF8_Blended(font, line.c_str(), color);
        if (s) width = std::max(width, std::min(s->w, kMaxSide));
        rendered.push_back(s);
        height += skip;
    }
    SDL_Surface* out = height > 0 ? SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888) : nullptr;
    int y = 0;
    for (SDL_Surface* s : rendered) {
        if (s && out) {
            // In a width of 200, a line of 120 starts at 0, 80 or 40 for left, right or centred.
            int x = align == HAlign::Left ? 0 : align == HAlign::Right ? width - s->w : (width - s->w) / 2;
            // Copies colour and alpha as they are; blending onto the clear surface would darken
            // the soft edges.
            SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
            SDL_Rect to{x, y, s->w, s->h};
            SDL_BlitSurface(s, nullptr, out, &to);
        }
        if (s) SDL_FreeSurface(s);
        y += skip;
    }
    return out;
}
}  // namespace

// Where a system keeps its fonts elsewhere than Debian does, fontconfig knows, as it does for
// every desktop program. Loaded only then: on Debian the paths above answer at once.
std::string FontconfigFile(const char* pattern, const char* family) {
#ifdef __EMSCRIPTEN__
    // A browser loads no libraries; the web data holds the fonts at Debian's paths.
    (void)pattern, (void)family;
    return {};
#endif
    static LazyLibrary so("libfontconfig.so.1", "fontconfig");
    FcPattern* (*parse)(const FcChar8*) = nullptr;
    FcBool (*substitute)(FcConfig*, FcPattern*, FcMatchKind) = nullptr;
    void (*defaults)(FcPattern*) = nullptr;
    FcPattern* (*match)(FcConfig*, FcPattern*, FcResult*) = nullptr;
    FcResult (*get)(const FcPattern*, const char*, int, FcChar8**) = nullptr;
    void (*destroy)(FcPattern*) = nullptr;
    FcConfig* (*load)() = nullptr;
    void (*drop)(FcConfig*) = nullptr;
    if (!so.Open()) return {};
    so.Bind(parse, "FcNameParse");
    so.Bind(substitute, "FcConfigSubstitute");
    so.Bind(defaults, "FcDefaultSubstitute");
    so.Bind(match, "FcFontMatch");
    so.Bind(get, "FcPatternGetString");
    so.Bind(destroy, "FcPatternDestroy");
    so.Bind(load, "FcInitLoadConfigAndFonts");
    so.Bind(drop, "FcConfigDestroy");
    if (!parse || !substitute || !defaults || !match || !get || !destroy || !load || !drop) return {};
    // A configuration of its own, let go after the lookup: the library's shared one would stay
    // for the whole run.
    FcConfig* config = load();
    if (!config) return {};
    FcPattern* want = parse(reinterpret_cast<const FcChar8*>(pattern));
    if (!want) {
        drop(config);
        return {};
    }
    substitute(config, want, FcMatchPattern);
    defaults(want);
    FcResult result = FcResultNoMatch;
    FcPattern* found = match(config, want, &result);
    destroy(want);
    std::string file;
    FcChar8* value = nullptr;
    // fontconfig always offers something: take it only if it is the family asked for.
    if (found && get(found, FC_FAMILY, 0, &value) == FcResultMatch && value &&
        strcasecmp(reinterpret_cast<const char*>(value), family) == 0 &&
        get(found, FC_FILE, 0, &value) == FcResultMatch && value)
        file = reinterpret_cast<const char*>(value);
    if (found) destroy(found);
    drop(config);
    std::error_code ec;
    return std::filesystem::is_regular_file(file, ec) ? file : std::string();
}

namespace {
std::string Either(std::string first, const char* pattern, const char* family) {
    return first.empty() ? FontconfigFile(pattern, family) : first;
}
}  // namespace

TextCache::TextCache(SDL_Renderer* renderer) : store(renderer, kBudget) {
    ready = TTF_Init() == 0;
    regular = {FirstExisting(kRegular), IfExists(kFallback)};
    bold = {FirstExisting(kBold), IfExists(kFallbackBold)};
    // The same families, found by fontconfig where they are not at Debian's paths.
    regular.file = Either(Either(regular.file, "Quicksand:weight=medium", "Quicksand"), "DejaVu Sans", "DejaVu Sans");
    regular.fallback = Either(regular.fallback, "DejaVu Sans", "DejaVu Sans");
    bold.file = Either(Either(bold.file, "Quicksand:bold", "Quicksand"), "DejaVu Sans:bold", "DejaVu Sans");
    bold.fallback = Either(bold.fallback, "DejaVu Sans:bold", "DejaVu Sans");
    if (bold.file.empty()) bold = regular;
}

// Fonts must be closed before TTF_Quit, and the renderer must still exist when the textures go.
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
    // A failed open is kept as null too, so the file is not tried again for each label.
    return fonts[key] = font;
}

// One missing character moves the whole label to the fallback, so a label does not mix faces. If
// the fallback won't open, the main face draws what it can.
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
    // The 1F byte parts the text from the numbers, as in "Play", 1F, "32b400/1/255,255,255". Alpha
    // is left out, so a fading label keeps one texture.
    int n = std::snprintf(tail, sizeof tail, "\x1f%d%c%d/%d/%d,%d,%d", px, item.bold ? 'b' : 'r', wrap, static_cast<int>(item.align),
                          item.color.r, item.color.g, item.color.b);
    std::string& key = keyBuffer;
    key.assign(item.text);
    key.append(tail, static_cast<size_t>(n));
    if (auto* e = store.Find(key, drawSerial)) return e;
    // Label keys hold the 1F byte, so the "no font" entry in the same set cannot match one.
    if (reported.count(key)) return nullptr;
    bool blank = true;
    // Spaces and control characters alone draw nothing, which is not an error and is not logged.
    ForEachCodePoint(item.text, [&](uint32_t cp) { blank = blank && cp <= ' '; });
    if (blank) return nullptr;

    TTF_Font* font = ready ? Choose(item.bold ? bold : regular, px, item.text) : nullptr;
    if (!font) {
        if (reported.insert("no font").second)
            log.Error(std::string("no font for labels (") + (ready ? "install fonts-quicksand or fonts-dejavu-core" : TTF_GetError()) +
                      "); texts are not drawn");
        return nullptr;
    }
    SDL_Color color{item.color.r, item.color.g, item.color.b, 255};
    SDL_Surface* surface = RenderLines(font, WrapLines(font, item.text, wrap), color, item.align);
    if (!surface) {
        reported.insert(key);
        log.Error("cannot draw the label \"" + item.text.substr(0, 40) + "\": " + TTF_GetError());
        return nullptr;
    }
    // A failed upload is not added to reported, so the next draw tries again.
    return store.Put(key, surface, drawSerial);
}

}  // namespace qm
