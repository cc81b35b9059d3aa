/*
 * Opens an SDL window, or a plain surface for headless runs, puts a renderer on it and turns SDL
 * events into the game's own pointer, key and pad events. The constructor sets hints, starts SDL
 * and then creates the output; a failure in that last step goes through Release, the cleanup the
 * destructor also uses. Pointer input goes from window points or touch fractions to output pixels,
 * then through Letterbox to positions relative to the centred canvas. Mouse and touch share one
 * holder, so a press by one shuts out the other until it ends. The accelerated flag decides
 * whether changed rectangles can be sent alone.
 */
#include "Window.h"

#include "Png.h"
#include "engine/Files.h"
#include "engine/Screen.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <stdexcept>

#include <SDL.h>

namespace qm {

namespace {

constexpr int kCanvasW = kCanvasUnitsWide, kCanvasH = kCanvasUnitsHigh;

// Copies SDL's message at once, so build it straight after the failing call, before cleanup can
// replace the text.
std::runtime_error SdlError(const std::string& what) { return std::runtime_error(what + ": " + SDL_GetError()); }

// A render node means a GPU driver; without one, GL would be Mesa's software rasteriser,
// which starts slower and takes more memory than SDL's own software renderer.
bool HasRenderNode() {
    // With an error code a missing /dev/dri gives an empty loop instead of an exception, and the
    // answer is false.
    std::error_code ec;
    for (auto& entry : std::filesystem::directory_iterator("/dev/dri", ec))
        if (entry.path().filename().string().rfind("renderD", 0) == 0) return true;
    return false;
}

// A case-sensitive search anywhere in the name. An empty name matches nothing and so passes as
// hardware.
bool IsSoftwareGl(const std::string& glRenderer) {
    for (const char* s : {"llvmpipe", "softpipe", "swrast", "SWR", "Software Rasterizer"})
        if (glRenderer.find(s) != std::string::npos) return true;
    return false;
}

// Needs a current GL context, so TryAccelerated calls it only once an OpenGL renderer exists.
// Gives an empty string when the call or its answer is missing.
std::string GlRendererString() {
    using GetString = const unsigned char* (*)(unsigned int);
    auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (!get) return {};
    const unsigned char* s = get(0x1F01);  // GL_RENDERER
    return s ? reinterpret_cast<const char*>(s) : "";
}

// The keys of keyboard play, by the names play scripts use for them.
std::string KeyName(SDL_Keycode key, Uint16 mod) {
    // Shift matters for Tab alone, and both Enter keys share one name. Other keys give an empty
    // string, which PollEvents drops.
    switch (key) {
        case SDLK_TAB: return mod & KMOD_SHIFT ? "shift+tab" : "tab";
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return "return";
        case SDLK_SPACE: return "space";
        case SDLK_PAGEUP: return "pageup";
        case SDLK_PAGEDOWN: return "pagedown";
        case SDLK_LEFT: return "left";
        case SDLK_RIGHT: return "right";
        case SDLK_UP: return "up";
        case SDLK_DOWN: return "down";
        default: return {};
    }
}

}  // namespace

bool IsKeyName(const std::string& name) { return SDL_GetKeyFromName(name.c_str()) != SDLK_UNKNOWN; }

ViewportLayout Letterbox(int outputWidth, int outputHeight) {
    // A zero or negative output counts as one pixel, so the layout never has an empty side.
    outputWidth = std::max(1, outputWidth);
    outputHeight = std::max(1, outputHeight);
    ViewportLayout v;
    // Compares the two aspect ratios by cross-multiplying in 64 bits, with no rounding. For 1920 x
    // 1080, 1920 * 1920 exceeds 1080 * 1080, so height is the limit: h = 1080, w = 607.5 rounded
    // to 608, x = 656, y = 0.
    if (static_cast<long long>(outputWidth) * kCanvasH <= static_cast<long long>(outputHeight) * kCanvasW) {
        v.w = outputWidth;
        v.h = std::max(1, static_cast<int>(std::lround(outputWidth * double(kCanvasH) / kCanvasW)));
    } else {
        v.h = outputHeight;
        v.w = std::max(1, static_cast<int>(std::lround(outputHeight * double(kCanvasW) / kCanvasH)));
    }
    // Keeps the canvas within the output, so the offsets below cannot be negative. When the space
    // left over is odd, the right or bottom bar gets the extra pixel.
    v.w = std::min(v.w, outputWidth);
    v.h = std::min(v.h, outputHeight);
    v.x = (outputWidth - v.w) / 2;
    v.y = (outputHeight - v.h) / 2;
    return v;
}

Window::Window(const WindowOptions& options) {
    // A touch is the finger; it must not arrive a second time as a mouse click.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_APP_NAME, "Quillmoor");
    SDL_SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, "Quillmoor");
    // SDL otherwise holds the screen saver off while video is running.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    // Override priority beats a driver named in the environment, which would win over an ordinary
    // hint. Both must be set before SDL_Init picks the driver.
    if (options.headless) {
        // Explicitly, so a display or sound server that happens to be there is never touched.
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "dummy", SDL_HINT_OVERRIDE);
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    }
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) throw SdlError("cannot start SDL video");
    // Game controllers, plugged in now or later; without them the game plays on as before.
    SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
    // With no display SDL falls back to drawing nowhere; a window nobody can see would run forever.
    std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    // Someone who names one of these drivers in the environment gets it; only an unasked fallback
    // is refused.
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if (!options.headless && (driver == "offscreen" || driver == "dummy") && !(asked && driver == asked)) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        throw std::runtime_error("no display to open a window on (is DISPLAY or WAYLAND_DISPLAY set?); --headless runs without one");
    }
    // A constructor that throws gets no destructor call, so whatever was made so far is released
    // here before the error goes on.
    try {
        if (options.headless) CreateHeadless(options);
        else CreateWindowed(options);
    } catch (...) {
        Release();
        throw;
    }
}

Window::~Window() { Release(); }

// Also runs on a half-made window, hence the null checks. Controllers close before their subsystem
// stops, and the renderer goes before the surface or window it draws on. Only the subsystems
// started here are given back, not the whole of SDL.
void Window::Release() {
    for (SDL_GameController* pad : pads) SDL_GameControllerClose(pad);
    pads.clear();
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    if (renderer) SDL_DestroyRenderer(renderer);
    if (surface) SDL_FreeSurface(surface);
    if (window) SDL_DestroyWindow(window);
    renderer = nullptr;
    surface = nullptr;
    window = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void Window::CreateHeadless(const WindowOptions& options) {
    // Each side falls back by itself: width 540 with height 0 gives 540 x 1920.
    int w = options.width > 0 ? options.width : kCanvasW;
    int h = options.height > 0 ? options.height : kCanvasH;
    // A surface that is set is what makes Headless() true. The window stays null, which the other
    // methods test before touching the desktop.
    surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGB888);
    if (!surface) throw SdlError("cannot make a " + std::to_string(w) + "x" + std::to_string(h) + " surface");
    renderer = SDL_CreateSoftwareRenderer(surface);
    if (!renderer) throw SdlError("cannot make the software renderer");
    rendererName = "software (headless)";
}

namespace {
// On some screen: at least a corner's worth of the title bar can be grabbed there.
bool OnAScreen(const WindowPlacement& p) {
    for (int d = 0; d < SDL_GetNumVideoDisplays(); ++d) {
        SDL_Rect b{};
        if (SDL_GetDisplayUsableBounds(d, &b) != 0) continue;
        // Intersects the top 40 units of the window with the screen's usable area. On a screen
        // spanning 0 to 1920, x = 1840 leaves 80 units and passes, while 1850 leaves 70 and fails.
        int x0 = std::max(p.x, b.x), x1 = std::min(p.x + p.w, b.x + b.w);
        int y0 = std::max(p.y, b.y), y1 = std::min(p.y + 40, b.y + b.h);
        if (x1 - x0 >= 80 && y1 - y0 >= 20) return true;
    }
    return false;
}
}  // namespace

void Window::CreateWindowed(const WindowOptions& options) {
    int w = options.width, h = options.height;
    const WindowPlacement* last = options.last ? &*options.last : nullptr;
    // The saved size counts only within these bounds, the lower ones matching the minimum size set
    // below. Giving just one of width and height counts as giving neither.
    if ((w <= 0 || h <= 0) && last && last->w >= 180 && last->h >= 320 && last->w <= 16384 && last->h <= 16384) {
        w = last->w;
        h = last->h;
    }
    if (w <= 0 || h <= 0) {
        // Fit the screen's height with room for the title bar and panels.
        SDL_Rect usable{0, 0, 1280, 1024};
        // If the call fails, the 1280 x 1024 guess stands.
        SDL_GetDisplayUsableBounds(0, &usable);
        // 1024 usable units give h = 942 and w = 529. If that is too wide, width leads instead: a
        // 400 x 1000 area first gives 517 across, then w = 368 and h = 654.
        h = static_cast<int>(usable.h * 0.92);
        w = h * kCanvasW / kCanvasH;
        if (w > usable.w) {
            w = static_cast<int>(usable.w * 0.92);
            h = w * kCanvasH / kCanvasW;
        }
        // The floor is applied last, so on a very small screen the window may be larger than the
        // usable area.
        w = std::max(w, 270);
        h = std::max(h, 480);
    }
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
    // Back where it stood, unless that is off every screen now (a monitor unplugged).
    if (last && OnAScreen({last->x, last->y, w, h})) {
        x = last->x;
        y = last->y;
    }
    window = SDL_CreateWindow("Quillmoor", x, y, w, h, flags);
    if (!window) throw SdlError("cannot open the window");
    SDL_SetWindowMinimumSize(window, 180, 320);
    // The centred position is a marker value, not a coordinate, so it is stored as 0 until SDL
    // reports the real place on the next line.
    windowed = {x == SDL_WINDOWPOS_CENTERED ? 0 : x, y == SDL_WINDOWPOS_CENTERED ? 0 : y, w, h, false};
    SDL_GetWindowPosition(window, &windowed.x, &windowed.y);

    // An explicit request for acceleration accepts software GL too and leaves a note if it fails.
    // An empty or unknown name picks by the machine and falls back without a note.
    if (options.renderer == "software") {
        CreateSoftware();
    } else if (options.renderer == "accelerated") {
        if (!TryAccelerated(false)) {
            notes.push_back(std::string("accelerated renderer unavailable (") + SDL_GetError() + "), drawing in software");
            CreateSoftware();
        }
    } else if (!HasRenderNode() || !TryAccelerated(true)) {
        // Without a render node the accelerated attempt is skipped altogether, so no GL context is
        // created just to be thrown away.
        CreateSoftware();
    }
}

// On false the renderer is null again, and the caller must go on to CreateSoftware.
// requireHardware also turns down a GL driver that draws on the CPU.
bool Window::TryAccelerated(bool requireHardware) {
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer) return false;
    SDL_RendererInfo info;
    SDL_GetRendererInfo(renderer, &info);
    rendererName = info.name;
    // Matches SDL's OpenGL and OpenGL ES renderers alike; other backends are taken without this
    // check.
    if (rendererName.rfind("opengl", 0) == 0) {
        std::string gl = GlRendererString();
        if (!gl.empty()) rendererName += " (" + gl + ")";
        if (requireHardware && IsSoftwareGl(gl)) {
            // A window can have only one renderer, so this one must go before CreateSoftware makes
            // another. Clearing the pointer keeps Release from destroying it twice.
            SDL_DestroyRenderer(renderer);
            renderer = nullptr;
            return false;
        }
    }
    accelerated = true;
    return true;
}

void Window::CreateSoftware() {
    // Straight onto the window's shared-memory surface, with no GL context behind it.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) throw SdlError("cannot make a renderer for the window");
    // Lets Present send single rectangles and makes KeepsContent() true.
    accelerated = false;
    rendererName = "software";
}

int Window::OutputWidth() const {
    // The 1 stays if SDL cannot tell the size, so callers can divide by it or scale with it.
    int w = 1, h = 1;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    return w;
}

int Window::OutputHeight() const {
    int w = 1, h = 1;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    return h;
}

// Worked out afresh on each call, so it follows a resize without any stored state.
ViewportLayout Window::Layout() const { return Letterbox(OutputWidth(), OutputHeight()); }

void Window::AddPointer(std::vector<WindowEvent>& out, WindowEvent::Kind kind, float outputX, float outputY) {
    // Kept in output pixels, before the canvas offset is taken off, so a release made up on focus
    // loss can be placed by the layout of that moment.
    lastX = outputX;
    lastY = outputY;
    ViewportLayout v = Layout();
    // A position in the bars falls outside the canvas: with the canvas at x = 656, output x = 600
    // becomes -56.
    out.push_back({kind, outputX - v.x, outputY - v.y});
}

std::vector<WindowEvent> Window::PollEvents() {
    std::vector<WindowEvent> out;
    // Mouse positions come in window points; HiDPI outputs have more pixels than points.
    float px = 1, py = 1;
    // A window 400 points wide with an 800-pixel output gives px = 2, so a click at 100 lands on
    // 200. Headless there is no window and the factors stay 1.
    if (window) {
        int ww = 1, wh = 1;
        SDL_GetWindowSize(window, &ww, &wh);
        px = OutputWidth() / float(std::max(1, ww));
        py = OutputHeight() / float(std::max(1, wh));
    }
    using K = WindowEvent::Kind;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT: out.push_back({K::Quit}); break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                        // Saves the new size before the event is handed on; NoteWindowed itself
                        // ignores full-screen and minimised states.
                        NoteWindowed();
                        out.push_back({K::Resized});
                        break;
                    case SDL_WINDOWEVENT_MOVED: NoteWindowed(); break;
                    case SDL_WINDOWEVENT_EXPOSED: out.push_back({K::Exposed}); break;
                    case SDL_WINDOWEVENT_MINIMIZED: out.push_back({K::Minimised}); break;
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_MAXIMIZED: out.push_back({K::Restored}); break;
                    // Closing the last window normally brings SDL_QUIT as well, so one batch may
                    // hold two Quit events.
                    case SDL_WINDOWEVENT_CLOSE: out.push_back({K::Quit}); break;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        // The release may never come to us: let go where the finger last was.
                        if (holder != Holder::None) {
                            holder = Holder::None;
                            AddPointer(out, K::PointerUp, lastX, lastY);
                        }
                        out.push_back({K::FocusLost});
                        break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED: out.push_back({K::FocusGained}); break;
                }
                break;
            case SDL_KEYDOWN:
                // A held arrow repeats, to carry a held object or rub at the key rate; nothing else does.
                if (e.key.repeat && e.key.keysym.sym != SDLK_LEFT && e.key.keysym.sym != SDLK_RIGHT &&
                    e.key.keysym.sym != SDLK_UP && e.key.keysym.sym != SDLK_DOWN)
                    break;
                if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) out.push_back({K::Back});
                else if (e.key.keysym.sym == SDLK_F11) ToggleFullscreen();
                else if (e.key.keysym.sym == SDLK_F12) out.push_back({K::Screenshot});
                else if (std::string name = KeyName(e.key.keysym.sym, e.key.keysym.mod); !name.empty())
                    out.push_back({K::Key, 0, 0, name});
                break;
            case SDL_CONTROLLERDEVICEADDED:
            case SDL_CONTROLLERDEVICEREMOVED:
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERAXISMOTION: PadEvent(e, out); break;
            case SDL_MOUSEBUTTONDOWN:
                // A press is ignored while a mouse button or finger already holds the pointer, so
                // each PointerDown is followed by its own PointerUp before the next one.
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || holder != Holder::None) break;
                holder = Holder::Mouse;
                AddPointer(out, K::PointerDown, e.button.x * px, e.button.y * py);
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID || holder != Holder::Mouse) break;
                AddPointer(out, K::PointerMove, e.motion.x * px, e.motion.y * py);
                break;
            case SDL_MOUSEBUTTONUP:
                // After focus loss the holder is None, so a late real release is dropped here and
                // no second PointerUp goes out.
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || holder != Holder::Mouse) break;
                holder = Holder::None;
                AddPointer(out, K::PointerUp, e.button.x * px, e.button.y * py);
                break;
            case SDL_FINGERDOWN:
                if (holder != Holder::None) break;
                holder = Holder::Touch;
                // Later moves and releases must carry this id; other fingers are ignored until
                // this one lifts.
                fingerId = e.tfinger.fingerId;
                // SDL gives touches as fractions of the window from 0 to 1, so they scale by the
                // output size and not by px and py.
                AddPointer(out, K::PointerDown, e.tfinger.x * OutputWidth(), e.tfinger.y * OutputHeight());
                break;
            case SDL_FINGERMOTION:
                if (holder != Holder::Touch || e.tfinger.fingerId != fingerId) break;
                AddPointer(out, K::PointerMove, e.tfinger.x * OutputWidth(), e.tfinger.y * OutputHeight());
                break;
            case SDL_FINGERUP:
                if (holder != Holder::Touch || e.tfinger.fingerId != fingerId) break;
                holder = Holder::None;
                AddPointer(out, K::PointerUp, e.tfinger.x * OutputWidth(), e.tfinger.y * OutputHeight());
                break;
            // Here only render target contents are lost, so a redraw is enough; after a device
            // reset the textures themselves have to be made again.
            case SDL_RENDER_TARGETS_RESET: out.push_back({K::Exposed}); break;
            case SDL_RENDER_DEVICE_RESET: out.push_back({K::TexturesLost}); break;
        }
    }
    return out;
}

void Window::ToggleFullscreen() {
    if (!window) return;
    bool full = SDL_GetWindowFlags(window) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP);
    // Desktop full screen keeps the display's own mode. No event is queued here; the size change
    // arrives through PollEvents.
    SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void Window::Present() {
    if (window) SDL_RenderPresent(renderer);
}

void Window::Present(const SDL_Rect* rects, int count, int x, int y) {
    if (!window) return;
    // An accelerated back buffer may not survive a present, so the whole frame goes out. A count
    // of 0 does the same.
    if (accelerated || count <= 0) {
        SDL_RenderPresent(renderer);
        return;
    }
    // The software renderer draws straight into the window's surface: sending the changed
    // rectangles to the display spares copying the whole frame.
    presented.assign(rects, rects + count);
    // Shifts the copies from viewport to window position, leaving the caller's rectangles alone: x
    // = 10 in a viewport at 656 becomes 666.
    for (SDL_Rect& r : presented) {
        r.x += x;
        r.y += y;
    }
    // SDL may still be holding batched draw commands; they must reach the surface before its
    // rectangles are sent.
    SDL_RenderFlush(renderer);
    SDL_UpdateWindowSurfaceRects(window, presented.data(), count);
}

bool Window::SetClipboard(const std::string& text) {
    return !Headless() && SDL_SetClipboardText(text.c_str()) == 0;
}

bool Window::SetIcon(const std::string& pngFile, std::string& error) {
    // Headless counts as success, and the file is not even read.
    if (!window) return true;
    std::string bytes;
    RgbImage rgba;
    if (!ReadFile(pngFile, FileCap::Image, bytes, error) ||
        !DecodePng(std::vector<uint8_t>(bytes.begin(), bytes.end()), rgba, error, true)) {
        error = pngFile + ": " + error;
        return false;
    }
    // The surface borrows the pixels of rgba instead of copying them, so rgba has to outlive it.
    // RGBA32 names the byte order in memory, whatever the machine's endianness.
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(rgba.pixels.data(), rgba.width, rgba.height, 32,
                                                           rgba.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!icon) {
        error = pngFile + ": " + SDL_GetError();
        return false;
    }
    SDL_SetWindowIcon(window, icon);  // SDL keeps its own copy
    SDL_FreeSurface(icon);
    return true;
}

// The windowed place and size, kept while the window is not full screen, so full screen on
// leaving restores to what the player had.
void Window::NoteWindowed() {
    if (!window || (SDL_GetWindowFlags(window) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP))) return;
    // A minimised window can report a place or size that is not its real one, which must not
    // overwrite the saved values.
    if (SDL_GetWindowFlags(window) & SDL_WINDOW_MINIMIZED) return;
    SDL_GetWindowPosition(window, &windowed.x, &windowed.y);
    SDL_GetWindowSize(window, &windowed.w, &windowed.h);
}

std::optional<WindowPlacement> Window::Placement() const {
    if (!window) return std::nullopt;
    WindowPlacement p = windowed;
    // Read from the live window, since the flag in windowed is not kept up to date.
    p.fullscreen = SDL_GetWindowFlags(window) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP);
    return p;
}

void Window::PadEvent(const SDL_Event& e, std::vector<WindowEvent>& out) {
    using K = WindowEvent::Kind;
    switch (e.type) {
        case SDL_CONTROLLERDEVICEADDED:
            // On arrival "which" is a device index, but on removal it is an instance id, hence the
            // different lookup below. A controller must be opened before SDL reports its buttons.
            if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) pads.push_back(pad);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            for (size_t i = 0; i < pads.size(); ++i)
                if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pads[i])) == e.cdevice.which) {
                    SDL_GameControllerClose(pads[i]);
                    // The loop has to stop after the erase, which shifts the remaining entries
                    // down.
                    pads.erase(pads.begin() + static_cast<long>(i));
                    break;
                }
            break;
        case SDL_CONTROLLERBUTTONDOWN:
            // SDL gives null for a button it has no name for, and no event is sent.
            if (const char* name = SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(e.cbutton.button)))
                out.push_back({K::Pad, 0, 0, name});
            break;
        case SDL_CONTROLLERAXISMOTION: {
            // Past half way the stick steps once, as the D-pad would; back near the middle it may step again.
            if (e.caxis.axis != SDL_CONTROLLER_AXIS_LEFTX && e.caxis.axis != SDL_CONTROLLER_AXIS_LEFTY) break;
            // Values run from -32768 to 32767, negative meaning left or up.
            int v = e.caxis.value, dir = v > 16000 ? 1 : v < -16000 ? -1 : 0;
            bool x = e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX;
            int& held = x ? stickX : stickY;
            // The gap between 16000 and 8000 stops a shaky stick from stepping twice: 17000 steps,
            // 12000 changes nothing, 17000 again is still held, and 5000 frees it. A swing
            // straight to -17000 steps the other way at once.
            if (dir == held || (dir == 0 && std::abs(v) > 8000)) break;
            held = dir;
            // Returning to the middle only updates the held direction; there is no release event.
            if (dir != 0) out.push_back({K::Pad, 0, 0, x ? (dir > 0 ? "dpright" : "dpleft") : (dir > 0 ? "dpdown" : "dpup")});
            break;
        }
    }
}

}  // namespace qm
