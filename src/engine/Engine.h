#pragma once
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include <nlohmann/json.hpp>

#include "Screen.h"
#include "Component.h"
#include "EngineService.h"
#include "EventSystem.h"
#include "GameObject.h"
#include "Log.h"
#include "Random.h"
#include "Registry.h"
#include "Scheduler.h"

namespace qm {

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

// The whole running game: scene tree, frame loop, event system, and the services it is given.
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
    // Applied at the end of the frame: the old scene is torn down (OnDisable, OnDestroy) before
    // the new one's objects wake. An unknown name is logged and ignored.
    void LoadScene(const std::string& nameOrPath);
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
    // Builds a clone of the template as the last child of parent (the active scene's root when
    // parent is null), named "<name>(Clone)". Its objects that are active in the scene have run
    // Awake and OnEnable by the time this returns; Start comes later, before their first Update.
    // Returns nullptr, having logged why, if the template cannot be built; nothing is added then.
    GameObject* Instantiate(const Template& t, GameObject* parent = nullptr);
    // Instantiate under parent, then sets the clone's scale and its position in the parent.
    // The clone wakes before it is placed.
    GameObject* InstantiateUnder(const Template& t, GameObject& parent, Vec3 localPosition, Vec3 localScale = {1, 1, 1});
    // The same without the position: the clone stays where the template and its waking put it,
    // for a parent that lays its children out itself (the inventory bar).
    GameObject* InstantiateScaled(const Template& t, GameObject& parent, Vec3 localScale);
    // Deferred: the object and its subtree stay in the tree, usable, until the end of the
    // current frame (after drawing and end-of-frame routines). Then, for the whole subtree:
    // OnDisable on everything still active, OnDestroy on every awakened component (the object
    // reads as inactive in it), routines stopped and their frames freed, and every handle to them
    // reads as empty. Destroying twice, a null or a root does nothing. Objects destroyed from
    // OnDestroy go in the same end-of-frame pass.
    void Destroy(GameObject* object);
    // Destroy was asked for this object or one that holds it, this frame: it goes at the frame's end.
    bool DestroyAsked(const GameObject& object) const;
    // Moves the object (with its subtree) to the persistent root at once, keeping its state: it
    // survives every later scene load, and Find still sees it. Destroy still ends it. Does
    // nothing for roots or objects already directly under the persistent root.
    void DontDestroyOnLoad(GameObject* object);
    GameObject& SceneRoot() const { return *sceneRoot; }
    GameObject& PersistentRoot() const { return *persistentRoot; }
    GameObject& OverlayRoot() const { return *overlayRoot; }  // engine UI drawn over everything
    // Notices to the player about the program itself ("screenshot saved"): drawn last, and left
    // out of every capture of the screen.
    GameObject& NoticeRoot() const { return *noticeRoot; }
    // Every root, in drawing order.
    std::array<GameObject*, 4> Roots() const {
        return {sceneRoot.get(), persistentRoot.get(), overlayRoot.get(), noticeRoot.get()};
    }
    // Calls fn for every object in tree order (pre-order), roots excluded.
    void ForEachObject(const std::function<void(GameObject&)>& fn) const;
    // The first object in that order that accept takes, or nullptr.
    GameObject* FindFirst(const std::function<bool(const GameObject&)>& accept) const;

    // Routines
    // The routine has already run up to its first wait when it is handed over. It then resumes
    // once per wait, and stops for good when it returns, when it throws (logged), when its
    // object stops being active in the scene (SetActive(false) on it or an ancestor; activating
    // again does not bring it back), when its component is destroyed, or at a scene load that
    // tears its object down. Refused, with a warning, on an object that is not active.
    void StartCoroutine(Component& owner, Routine routine);
    // Stops every routine started by the object's components, before their next step.
    void StopCoroutines(GameObject& owner);

    // Input: viewport pixels, origin top-left, y down (as windows and scripts speak).
    void Pointer(PointerAction action, float x, float y) { events->Queue(action, ToScreen(x, y)); }
    void BackKey() { backKeyQueued = true; }
    bool BackKeyDown() const { return backKeyDown; }
    // Every UI element under a screen point (y up), front-most first.
    std::vector<GameObject*> RaycastAll(Vec2 screen) const { return events->RaycastAll(screen); }
    Vec2 ToScreen(float viewportX, float viewportY) const { return {viewportX, viewportHeight - viewportY}; }
    // The on-screen rectangle of an element, in viewport pixels (origin top-left, y down).
    Rect ViewportRect(const GameObject& o) const;

    // Viewport
    void SetViewport(int widthPx, int heightPx);
    int ViewportWidth() const { return viewportWidth; }
    int ViewportHeight() const { return viewportHeight; }
    float ScaleFactor() const { return viewportWidth / kCanvasWidth; }
    static constexpr float kCanvasWidth = kCanvasUnitsWide, kCanvasHeight = kCanvasUnitsHigh;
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
    Random& Rng() { return random; }
    PhysicsWorld& Physics() { return *physics; }
    // The game's own services, by type. Asking for one the engine was not given throws, which
    // ends the handler that asked.
    template <class T>
    T& AddService(std::unique_ptr<T> service) {
        T& held = *service;
        services.emplace_back(typeid(T), std::move(service));
        return held;
    }
    template <class T>
    T* FindService() const { return static_cast<T*>(FindService(typeid(T))); }
    template <class T>
    T& Service() const { return static_cast<T&>(Service(typeid(T))); }
    EngineService* FindService(const std::type_info& type) const;
    EngineService& Service(const std::type_info& type) const;

    AudioDevice* Audio() const { return audio; }
    void SetAudio(AudioDevice* device) { audio = device; }
    Screen* Display() const { return screen; }
    void SetDisplay(Screen* s) { screen = s; }
    std::string AssetPath(const std::string& relative) const { return config.assetsDir + "/" + relative; }

    // Runs fn, turning what it throws into a log line: an empty reference ends only that handler.
    void Guard(const char* what, const std::function<void()>& fn);
    void ReportError(const char* what, std::exception_ptr e);

    // Kept for the driver: the pointer's state.
    bool PointerHeld() const { return events->PointerHeld(); }
    // What is being dragged right now, if anything.
    GameObject* DraggedObject() const { return events->DraggedObject(); }

private:
    friend class GameObject;
    friend class SceneBuilder;

    void RefreshActivation(GameObject& root);
    void NotifyEnabled(GameObject& o);
    void WakeComponent(Component& c);
    void NotifyDisabled(GameObject& o);
    void DestroyNow(GameObject& o);
    void TearDown(GameObject& root);  // every child of root goes now, as DestroyNow does
    void RunStarts();
    void RunUpdates();
    void RunAnimations(double dt);
    void RunDestroys();
    void ApplySceneLoad();
    std::unique_ptr<GameObject> MakeRoot(const std::string& name);

    EngineConfig config;
    const Registry& registry;
    Log log;
    Random random;
    std::vector<std::pair<std::type_index, std::unique_ptr<EngineService>>> services;
    std::unique_ptr<PhysicsWorld> physics;
    AudioDevice* audio = nullptr;
    Screen* screen = nullptr;

    std::unique_ptr<GameObject> sceneRoot, persistentRoot, overlayRoot, noticeRoot;
    std::string sceneName;
    std::optional<std::string> pendingScene;
    long long sceneLoads = 0;
    long long sceneLogMark = 0;
    std::map<std::string, std::unique_ptr<Template>> templates;
    std::vector<Ref<Component>> pendingStart;
    std::vector<Ref<Component>> frameList;  // the components an update or animation pass visits
    std::vector<Ref<GameObject>> pendingDestroy;
    bool quitRequested = false;
    std::unique_ptr<EventSystem> events;
    std::unique_ptr<RoutineScheduler> scheduler;

    double time = 0, deltaTime = 0;
    long long frameCount = 0;

    int viewportWidth = 1080, viewportHeight = 1920;
    bool backKeyQueued = false, backKeyDown = false;
};

}  // namespace qm
