#pragma once
#include <optional>
#include <string>
#include <SDL_rect.h>
#include <vector>

struct SDL_Window;
struct _SDL_GameController;
typedef struct _SDL_GameController SDL_GameController;
union SDL_Event;
struct SDL_Renderer;
struct SDL_Surface;

namespace qm {

// Where a window stood: its place on the desktop, its size in screen units, and full screen.
struct WindowPlacement {
    int x = 0, y = 0, w = 0, h = 0;
    bool fullscreen = false;
    bool operator==(const WindowPlacement&) const = default;
};

struct WindowOptions {
    bool headless = false;
    bool fullscreen = false;
    int width = 0, height = 0;  // 0: fit the screen (windowed) or 1080 x 1920 (headless)
    std::string renderer;       // "software", "accelerated" or empty: pick by the machine
    // Where the window stood last time (its size is used only when width and height are 0);
    // a place off every screen is not taken.
    std::optional<WindowPlacement> last = std::nullopt;
};

// The letterboxed canvas inside the output, in output pixels.
struct ViewportLayout {
    int x = 0, y = 0, w = 1, h = 1;
    bool operator==(const ViewportLayout&) const = default;
};

// The portrait canvas that fits inside an output of w x h pixels, centred.
ViewportLayout Letterbox(int outputWidth, int outputHeight);

// Whether SDL has a key of this name (any case): a script may press a key the game does not use.
bool IsKeyName(const std::string& name);

// What the player did, with pointer positions already in viewport pixels (top-left, y down).
struct WindowEvent {
    // Pad: a game controller's button by SDL's name for it ("a", "b", "dpup", "leftshoulder"…);
    // a stick pushed far enough reads as the D-pad's button that way.
    enum class Kind { PointerDown, PointerMove, PointerUp, Back, Key, Pad, Quit, Screenshot, Minimised, Restored, FocusLost,
                      FocusGained, Resized, Exposed, TexturesLost };
    Kind kind;
    float x = 0, y = 0;
    std::string key = {};  // Key: the keyboard-play name ("tab", "shift+tab", "return", ...)
};

// The SDL window with its renderer, or, headless, a software renderer on a surface of the
// same size: the same drawing code runs on both.
class Window {
public:
    explicit Window(const WindowOptions& options);  // throws std::runtime_error
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    SDL_Renderer* Sdl() const { return renderer; }
    bool Headless() const { return surface != nullptr; }
    // Targets that lose their content on present must be drawn in full every time.
    bool KeepsContent() const { return !accelerated; }
    const std::string& RendererName() const { return rendererName; }
    // Notes for the log that arose before there was one (a renderer fallback and the like).
    const std::vector<std::string>& Notes() const { return notes; }

    ViewportLayout Layout() const;
    int OutputWidth() const;
    int OutputHeight() const;

    std::vector<WindowEvent> PollEvents();
    void ToggleFullscreen();
    // The desktop clipboard; false where there is none (headless) or it refused.
    bool SetClipboard(const std::string& text);
    // The picture the desktop shows for the window (taskbar, switcher); a PNG file. False, with
    // why, if it cannot be read; headless there is nothing to set.
    bool SetIcon(const std::string& pngFile, std::string& error);
    // Where the window stands now, its size as it was before full screen; nothing headless.
    std::optional<WindowPlacement> Placement() const;
    void Present();
    // Only these rectangles changed (viewport pixels, the viewport at x, y in the output).
    void Present(const SDL_Rect* rects, int count, int x, int y);

private:
    void Release();
    void CreateWindowed(const WindowOptions& options);
    void CreateHeadless(const WindowOptions& options);
    bool TryAccelerated(bool requireHardware);
    void CreateSoftware();
    void AddPointer(std::vector<WindowEvent>& out, WindowEvent::Kind kind, float outputX, float outputY);

    SDL_Window* window = nullptr;
    WindowPlacement windowed;  // as it last stood out of full screen
    void NoteWindowed();
    void PadEvent(const SDL_Event& e, std::vector<WindowEvent>& out);
    std::vector<SDL_GameController*> pads;  // opened as they are plugged in
    int stickX = 0, stickY = 0;               // -1, 0, 1: where the left stick last pointed
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    bool accelerated = false;
    std::string rendererName;
    std::vector<std::string> notes;
    std::vector<SDL_Rect> presented;

    // One finger at a time: the mouse or the first touch, never both.
    enum class Holder { None, Mouse, Touch } holder = Holder::None;
    long long fingerId = 0;
    float lastX = 0, lastY = 0;  // output pixels
};

}  // namespace qm
