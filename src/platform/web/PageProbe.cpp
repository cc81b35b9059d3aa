#include "platform/web/PageProbe.h"

#include <cstdio>
#include <exception>
#include <string>

#include <emscripten.h>

#include "app/Game.h"
#include "app/Script.h"
#include "platform/sdl/Window.h"

namespace qm {

namespace {
Game* probed = nullptr;
std::string answer;
}  // namespace

void ProbeGame(Game* game) { probed = game; }

}  // namespace qm

// Where the object a play script's REF names is, in the canvas's own pixels (its backing
// store, outputW x outputH), as JSON: {"x":…,"y":…,"w":…,"h":…,"active":…,"scene":"…"}, or
// {"error":"…"}. A test hook: players never call it.
extern "C" EMSCRIPTEN_KEEPALIVE const char* qm_where(const char* ref, int outputW, int outputH) {
    using namespace qm;
    answer.clear();
    if (!probed) return "{\"error\":\"no game running\"}";
    try {
        Engine& engine = probed->GameEngine();
        Resolved r = Resolve(engine, ParseRef(ref));
        if (!r.object) {
            answer = "{\"error\":\"" + r.why + "\"}";
            return answer.c_str();
        }
        ViewportLayout v = Letterbox(outputW, outputH);
        Rect rect = engine.ViewportRect(*r.object);
        char text[256];
        std::snprintf(text, sizeof text, "{\"x\":%.2f,\"y\":%.2f,\"w\":%.2f,\"h\":%.2f,\"active\":%s,\"scene\":\"",
                      v.x + rect.x, v.y + rect.y, rect.w, rect.h, r.object->ActiveInScene() ? "true" : "false");
        answer = std::string(text) + engine.ActiveSceneName() + "\",\"viewport\":[" + std::to_string(engine.ViewportWidth()) +
                 "," + std::to_string(engine.ViewportHeight()) + "]}";
    } catch (const std::exception& e) {
        answer = std::string("{\"error\":\"") + e.what() + "\"}";
    }
    return answer.c_str();
}

// The active scene's name, for tests waiting on a scene to load.
extern "C" EMSCRIPTEN_KEEPALIVE const char* qm_scene() {
    qm::answer = qm::probed ? qm::probed->GameEngine().ActiveSceneName() : "";
    return qm::answer.c_str();
}
