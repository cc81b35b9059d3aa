#include "platform/web/BrowserLoop.h"

#include <algorithm>

#include <emscripten.h>

namespace qm {

namespace {
std::function<bool(double)> frameFunction;
double lastFrame = 0;
constexpr double kLongestFrame = 0.1;  // a tab in the background must not throw routines ahead

void OneFrame() {
    double now = emscripten_get_now() / 1000.0;
    double dt = lastFrame ? std::min(now - lastFrame, kLongestFrame) : 1.0 / 60;
    lastFrame = now;
    if (frameFunction(dt)) return;
    emscripten_cancel_main_loop();
    frameFunction = nullptr;
    EM_ASM(if (Module.onGameQuit) Module.onGameQuit(););
}
}  // namespace

void RunInBrowser(std::function<bool(double)> frame) {
    frameFunction = std::move(frame);
    // 0: the browser's own frame rate (requestAnimationFrame); true: main does not go on.
    emscripten_set_main_loop(OneFrame, 0, true);
    __builtin_unreachable();
}

void ReportExit(int status) {
    EM_ASM({ if (Module.onScriptEnd) Module.onScriptEnd($0); }, status);
}

}  // namespace qm
