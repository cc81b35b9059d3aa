#pragma once
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Capture.h"
#include "Component.h"
#include "GameObject.h"
#include "Log.h"
#include "Random.h"
#include "Registry.h"
#include "Settings.h"

namespace qm {

class AdService;
class ShareSheet;
class PhysicsWorld;
struct AudioDevice;

// A stored object tree loaded by resource path ("Prefabs/Win" -> assets/Prefabs/Win.json).
struct Template {
    std::string resourcePath;
    std::string file;
    nlohmann::json root;
};

struct EngineConfig {
    std::string assetsDir;  // holds scenes/, Prefabs/, art/, audio/, config.json
    std::string dataDir;    // settings live here
    std::string cacheDir;   // the temporary cache folder
    std::string firstScene = "Title";
    uint64_t seed = 0;
};

enum class PointerAction { Down, Move, Up };

// The whole running game: scene tree, frame loop, event system and services.
class Engine {
public:
    Engine(EngineConfig config, const Registry& registry);
    ~Engine();
    Engine(const Engine&) = delete;

    // Loads the first scene (its objects wake at once; Start runs in the first frame).
    void Boot();

    // One frame, in the documented order.
    void Frame(double dt);
    // Called between drawing and the end-of-frame routines.
    std::function<void()> draw;

    // Scenes
    void LoadScene(const std::string& nameOrPath);  // applied at the end of the frame
    bool SceneExists(const std::string& nameOrPath) const;
    static std::string SceneName(const std::string& nameOrPath);
    const std::string& ActiveSceneName() const { return sceneName; }
    bool SceneStarted() const;  // every component of the loaded scene has run Start
    long long SceneLoadCount() const { return sceneLoads; }
    // The log's line count when the active scene began loading, after the old one was gone.
    long long SceneLogMark() const { return sceneLogMark; }
    void Quit() { quitRequested = true; }
    bool QuitRequested() const { return quitRequested; }

    // Scene tree
    GameObject* Find(const std::string& name) const;  // first active object with that name
    const Template* LoadTemplate(const std::string& resourcePath);
    // Clones under the active scene's root, named "<name>(Clone)"; nullptr if it cannot be built.
    GameObject* Instantiate(const Template& t, GameObject* parent = nullptr);
    void Destroy(GameObject* object);
    void DontDestroyOnLoad(GameObject* object);
    GameObject& SceneRoot() const { return *sceneRoot; }
    GameObject& PersistentRoot() const { return *persistentRoot; }
    GameObject& OverlayRoot() const { return *overlayRoot; }  // engine UI drawn over everything
    // Every root, in drawing order.
    std::vector<GameObject*> Roots() const { return {sceneRoot.get(), persistentRoot.get(), overlayRoot.get()}; }
    // Calls fn for every object in tree order (pre-order), roots excluded.
    void ForEachObject(const std::function<void(GameObject&)>& fn) const;

    // Routines
    void StartCoroutine(Component& owner, Routine routine);
    void StopCoroutines(GameObject& owner);

    // Input: viewport pixels, origin top-left, y down (as windows and scripts speak).
    void Pointer(PointerAction action, float x, float y);
    void BackKey() { backKeyQueued = true; }
    bool BackKeyDown() const { return backKeyDown; }
    // Every UI element under a screen point (y up), front-most first.
    std::vector<GameObject*> RaycastAll(Vec2 screen) const;
    Vec2 ToScreen(float viewportX, float viewportY) const { return {viewportX, viewportHeight - viewportY}; }
    // The on-screen rectangle of an element, in viewport pixels (origin top-left, y down).
    Rect ViewportRect(const GameObject& o) const;

    // Viewport
    void SetViewport(int widthPx, int heightPx);
    int ViewportWidth() const { return viewportWidth; }
    int ViewportHeight() const { return viewportHeight; }
    float ScaleFactor() const { return viewportWidth / kCanvasWidth; }
    static constexpr float kCanvasWidth = 1080, kCanvasHeight = 1920;
    // Canvas space (origin at the centre, y up, canvas units) to screen pixels (y up).
    Affine CanvasToScreen() const;

    // Clock
    double Time() const { return time; }
    double DeltaTime() const { return deltaTime; }
    long long FrameCount() const { return frameCount; }

    // Services
    const EngineConfig& Config() const { return config; }
    const Registry& Types() const { return registry; }
    Log& Logger() { return log; }
    Settings& Prefs() { return *settings; }
    Random& Rng() { return random; }
    AdService& Ads() { return *ads; }
    ShareSheet& Share() { return *share; }
    PhysicsWorld& Physics() { return *physics; }
    AudioDevice* Audio() const { return audio; }
    void SetAudio(AudioDevice* device) { audio = device; }
    Screen* Display() const { return screen; }
    void SetDisplay(Screen* s) { screen = s; }
    const nlohmann::json& GameConfig() const { return gameConfig; }  // assets/config.json
    std::string AssetPath(const std::string& relative) const { return config.assetsDir + "/" + relative; }

    // Runs fn, turning what it throws into a log line: an empty reference ends only that handler.
    void Guard(const char* what, const std::function<void()>& fn);
    void ReportError(const char* what, std::exception_ptr e);

    // Kept for the driver: the pointer's state.
    bool PointerHeld() const { return pointer.held; }
    // What is being dragged right now, if anything.
    GameObject* DraggedObject() const { return pointer.dragging ? pointer.dragTarget.Get() : nullptr; }

private:
    friend class GameObject;
    friend class SceneBuilder;

    struct RoutineSlot {
        Ref<Component> owner;
        GameObject* object;
        Routine routine;
        long long registeredFrame = 0;
        double deadline = 0;
        bool stopped = false;
    };
    struct PointerState {
        bool held = false;
        bool dragging = false;
        bool clickEligible = false;
        Vec2 pressPosition, lastPosition;
        Ref<GameObject> pressTarget, dragTarget;
    };
    struct QueuedPointer {
        PointerAction action;
        Vec2 screen;
    };

    void RefreshActivation(GameObject& root);
    void NotifyEnabled(GameObject& o);
    void WakeComponent(Component& c);
    void NotifyDisabled(GameObject& o);
    void DestroyNow(GameObject& o);
    void TearDown(GameObject& root);  // a whole tree goes: OnDisable, OnDestroy, freed
    void ScheduleRoutine(RoutineSlot& slot);
    void ResumeRoutines(bool endOfFrame);
    void SweepRoutines();
    void RunStarts();
    void RunUpdates();
    void RunAnimations(double dt);
    void RunDestroys();
    void ApplySceneLoad();
    void ProcessPointer(const QueuedPointer& p);
    std::unique_ptr<GameObject> MakeRoot(const std::string& name);

    EngineConfig config;
    const Registry& registry;
    Log log;
    std::unique_ptr<Settings> settings;
    Random random;
    nlohmann::json gameConfig;
    std::unique_ptr<AdService> ads;
    std::unique_ptr<ShareSheet> share;
    std::unique_ptr<PhysicsWorld> physics;
    AudioDevice* audio = nullptr;
    Screen* screen = nullptr;

    std::unique_ptr<GameObject> sceneRoot, persistentRoot, overlayRoot;
    std::string sceneName;
    std::optional<std::string> pendingScene;
    long long sceneLoads = 0;
    long long sceneLogMark = 0;
    std::map<std::string, std::unique_ptr<Template>> templates;
    std::vector<Ref<Component>> pendingStart;
    std::vector<Ref<GameObject>> pendingDestroy;
    std::list<RoutineSlot> routines;
    bool quitRequested = false;

    double time = 0, deltaTime = 0;
    long long frameCount = 0;
    bool inEndOfFramePhase = false;

    int viewportWidth = 1080, viewportHeight = 1920;
    std::vector<QueuedPointer> pointerQueue;
    PointerState pointer;
    bool backKeyQueued = false, backKeyDown = false;
};

}  // namespace qm
