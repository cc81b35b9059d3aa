/*
 * Runs the game frame by frame and carries out the life cycle of the objects in its scene tree.
 * Frame fixes the order of input, starts, updates, routines, physics, animation and drawing;
 * starts, destroys and scene changes asked for meanwhile wait in pending members until their step.
 * RefreshActivation links tree and hooks: it compares whether an object should be active with its
 * notifiedActive flag and fires what is due. Hooks may change the tree, so passes that call them
 * gather Ref handles first and test each before use. Hook exceptions end in Guard as log lines.
 */
#include "Engine.h"

#include <algorithm>
#include <filesystem>
#include <cctype>
#include <span>

#include "Files.h"
#include "Loader.h"
#include "Physics.h"
#include "Ui.h"

namespace qm {

namespace {
// Every object below o in tree order (pre-order), o itself excluded.
void Walk(GameObject& o, const std::function<void(GameObject&)>& fn) {
    // Iterates the live child lists, so fn must not add or remove children. Passes that run hooks
    // only collect handles here and call the hooks afterwards.
    for (auto& c : o.Children()) {
        fn(*c);
        Walk(*c, fn);
    }
}

// Handles to root and its whole subtree, so hooks that change the tree cannot upset the visit.
void CollectTree(GameObject& root, std::vector<Ref<GameObject>>& out) {
    out.emplace_back(&root);
    Walk(root, [&](GameObject& o) { out.emplace_back(&o); });
}

// Roots are searched in the order given, so a match under an earlier root wins over one under a
// later root.
GameObject* FirstBelow(std::span<GameObject* const> roots, const std::function<bool(const GameObject&)>& accept) {
    for (GameObject* root : roots)
        if (GameObject* hit = root->FindDescendant(accept)) return hit;
    return nullptr;
}

// Letters, digits, '_' and '-', in parts split by '/' where allowed; nothing that could leave
// the assets folder.
bool ValidName(const std::string& s, bool allowSlash) {
    if (s.empty() || s.size() > 200) return false;
    // True while the current part has no character yet. That refuses a leading, doubled or
    // trailing slash: "Prefabs/Win" passes, but "Prefabs/" ends with the flag still set and fails.
    bool partStart = true;
    for (char ch : s) {
        if (ch == '/' && allowSlash && !partStart) {
            partStart = true;
            continue;
        }
        // The cast matters: isalnum is undefined for negative values, which a plain char can hold
        // for bytes above 127.
        if (!std::isalnum(static_cast<unsigned char>(ch)) && ch != '_' && ch != '-') return false;
        partStart = false;
    }
    return !partStart;
}
}  // namespace

// random is seeded from the member config because c has already been moved from; config is
// declared before random, so it is initialized first.
Engine::Engine(EngineConfig c, const Registry& r)
    : config(std::move(c)),
      registry(r),
      random(config.seed),
      events(std::make_unique<EventSystem>(*this)),
      scheduler(std::make_unique<RoutineScheduler>(*this)) {
    sceneRoot = MakeRoot("Scene");
    persistentRoot = MakeRoot("DontDestroyOnLoad");
    overlayRoot = MakeRoot("Overlay");
    noticeRoot = MakeRoot("Notice");
    // Made after the roots, so they already exist when the physics world is handed the engine.
    physics = std::make_unique<PhysicsWorld>(*this);
}

Engine::~Engine() {
    // OnDisable and OnDestroy run here, while the services, scheduler and physics they may call
    // still exist.
    for (GameObject* root : Roots()) TearDown(*root);
    scheduler->Clear();
    // Services may still hold objects of their own; they go before the roots.
    while (!services.empty()) services.pop_back();
    // Members are destroyed in reverse order of declaration, and physics is declared before the
    // roots. Without this reset it would outlive them.
    physics.reset();
}

EngineService* Engine::FindService(const std::type_info& type) const {
    // Only the exact type given to AddService matches, not a base class of it. If a type was added
    // twice, the first one is returned.
    for (auto& [held, service] : services)
        if (held == type) return service.get();
    return nullptr;
}

EngineService& Engine::Service(const std::type_info& type) const {
    if (EngineService* s = FindService(type)) return *s;
    throw std::logic_error(std::string("the engine has no service ") + type.name());
}

std::unique_ptr<GameObject> Engine::MakeRoot(const std::string& name) {
    auto root = std::make_unique<GameObject>(*this, name);
    root->isSceneRoot = true;
    // Set directly, so a refresh has no activation to announce for the root itself.
    root->notifiedActive = true;
    root->rect.sizeDelta = {kCanvasWidth, kCanvasHeight};
    return root;
}

void Engine::Boot() {
    // Applied at once instead of at a frame's end. If the first scene does not exist, nothing is
    // pending and the tree stays empty.
    LoadScene(config.firstScene);
    ApplySceneLoad();
}

// --- frame ---

void Engine::Frame(double dt) {
    ++frameCount;
    deltaTime = dt;
    time += dt;
    // A press is visible for exactly one frame. One that arrives while a frame is running waits
    // for the next.
    backKeyDown = backKeyQueued;
    backKeyQueued = false;
    for (auto& [type, service] : services) service->BeginFrame();
    events->ProcessQueue();
    // Comes before the updates so that components woken by the input just processed are started in
    // time for this frame's Update.
    RunStarts();
    RunUpdates();
    scheduler->Resume(false);
    scheduler->Sweep();
    physics->Step(dt);
    RunAnimations(dt);
    if (draw) draw();
    scheduler->Resume(true);
    scheduler->Sweep();
    // Destroys come after the end-of-frame routines, which may still use those objects, and before
    // the scene load, so the new scene's objects are built after this pass.
    RunDestroys();
    ApplySceneLoad();
    scheduler->Sweep();
}

void Engine::Guard(const char* what, const std::function<void()>& fn) {
    try {
        fn();
    } catch (...) {
        ReportError(what, std::current_exception());
    }
}

void Engine::ReportError(const char* what, std::exception_ptr e) {
    try {
        std::rethrow_exception(e);
    } catch (const EmptyReference&) {
        log.Debug(std::string(what) + " ended at an empty reference");
    } catch (const std::exception& ex) {
        log.Error(std::string(what) + " failed: " + ex.what());
    } catch (...) {
        log.Error(std::string(what) + " failed");
    }
}

// --- activation ---

void Engine::RefreshActivation(GameObject& root) {
    std::vector<Ref<GameObject>> tree;
    CollectTree(root, tree);
    for (auto& ref : tree) {
        GameObject* o = ref.Get();
        if (!o) continue;
        // Read when the object is reached, not when the tree was collected, so a change made by an
        // earlier object's hook counts.
        bool want = o->ActiveInScene();
        if (want && !o->notifiedActive) NotifyEnabled(*o);
        else if (!want && o->notifiedActive) NotifyDisabled(*o);
    }
}

void Engine::NotifyEnabled(GameObject& o) {
    // Set before any hook runs, so a nested refresh started by a hook does not announce this
    // object again.
    o.notifiedActive = true;
    Ref<GameObject> keep(&o);
    // An index with the size read afresh, because a hook may add components and invalidate
    // iterators.
    for (size_t i = 0; i < o.components.size(); ++i) {
        if (!keep || !o.notifiedActive) return;  // a callback deactivated or destroyed it
        WakeComponent(*o.components[i]);
    }
}

void Engine::WakeComponent(Component& c) {
    Ref<Component> keep(&c);
    if (!c.awakened) {
        c.awakened = true;
        // Queued before Awake runs, so Start still comes if Awake throws.
        pendingStart.emplace_back(&c);
        Guard("Awake", [&] { c.Awake(); });
    }
    // Awake may have destroyed the component or deactivated its object; it must then be neither
    // subscribed nor enabled.
    if (!keep || !c.owner->notifiedActive) return;
    for (auto& l : c.listening) l.subscribe();
    Guard("OnEnable", [&] { c.OnEnable(); });
}

void Engine::NotifyDisabled(GameObject& o) {
    o.notifiedActive = false;
    StopCoroutines(o);  // routines end when their object stops being active
    for (size_t i = 0; i < o.components.size(); ++i) {
        Component& c = *o.components[i];
        // When a hook deactivates its object during waking, the components after it have not been
        // awakened, so they get no OnDisable.
        if (!c.awakened) continue;
        Guard("OnDisable", [&] { c.OnDisable(); });
        for (auto& l : c.listening) l.unsubscribe();
    }
}

// --- tree ---

// The game's own tree only: the engine's overlay and notices are never found by name.
GameObject* Engine::Find(const std::string& name) const {
    GameObject* const game[] = {sceneRoot.get(), persistentRoot.get()};
    return FirstBelow(game, [&](const GameObject& o) { return o.Name() == name && o.ActiveInScene(); });
}

void Engine::ForEachObject(const std::function<void(GameObject&)>& fn) const {
    for (GameObject* r : Roots()) Walk(*r, fn);
}

GameObject* Engine::FindFirst(const std::function<bool(const GameObject&)>& accept) const {
    return FirstBelow(Roots(), accept);
}

const Template* Engine::LoadTemplate(const std::string& resourcePath) {
    auto it = templates.find(resourcePath);
    // A remembered failure is a null pointer, so asking again returns nullptr without reading the
    // file.
    if (it != templates.end()) return it->second.get();
    std::unique_ptr<Template> t;
    std::string file = AssetPath(resourcePath + ".json");
    std::string text, problem;
    if (!ValidName(resourcePath, true)) {
        log.Error("template '" + resourcePath + "': not a resource path");
    } else if (!ReadFile(file, FileCap::Template, text, problem)) {
        log.Error("template '" + resourcePath + "': " + problem);
    } else {
        std::string error;
        auto j = ParseJson(text, file, error);
        if (!error.empty()) log.Error(error);
        else if (!j.is_object()) log.Error(file + ": a template is one object node");
        else t = std::make_unique<Template>(Template{resourcePath, file, std::move(j)});
    }
    // Taken before the move empties t. The map owns the template through a unique_ptr, so later
    // insertions do not move it.
    auto* raw = t.get();
    templates[resourcePath] = std::move(t);  // a failure is remembered, and logged once
    return raw;
}

GameObject* Engine::Instantiate(const Template& t, GameObject* parent) {
    SceneBuilder builder(*this, t.file);
    std::unique_ptr<GameObject> built;
    try {
        built = builder.BuildTemplate(t.root);
    } catch (const std::exception& e) {  // whatever the checks missed still must not end the game
        log.Error(t.file + ": " + e.what());
    }
    for (auto& e : builder.Errors()) log.Error(e);
    if (!built) return nullptr;
    built->SetName(built->Name() + "(Clone)");
    GameObject* target = parent ? parent : sceneRoot.get();
    // Attached before the refresh, because being active in the scene depends on the ancestors:
    // under an inactive parent the clone does not wake yet.
    built->parent = target;
    target->children.push_back(std::move(built));
    GameObject* raw = target->children.back().get();
    RefreshActivation(*raw);
    return raw;
}

GameObject* Engine::InstantiateUnder(const Template& t, GameObject& parent, Vec3 localPosition, Vec3 localScale) {
    GameObject* clone = InstantiateScaled(t, parent, localScale);
    if (clone) clone->SetLocalPosition(localPosition);
    return clone;
}

GameObject* Engine::InstantiateScaled(const Template& t, GameObject& parent, Vec3 localScale) {
    GameObject* clone = Instantiate(t, &parent);
    if (clone) clone->SetLocalScale(localScale);
    return clone;
}

void Engine::Destroy(GameObject* object) {
    if (!object || !object->Parent() || object->isSceneRoot) return;
    // Duplicates are harmless: once the first entry has been destroyed, the second handle reads as
    // empty.
    pendingDestroy.emplace_back(object);
}

bool Engine::DestroyAsked(const GameObject& object) const {
    // RunDestroys empties this list before it runs hooks, so during that pass only requests made
    // since then count.
    for (const auto& ref : pendingDestroy)
        if (const GameObject* p = ref.Get(); p && (p == &object || p->IsAncestorOf(&object))) return true;
    return false;
}

void Engine::DontDestroyOnLoad(GameObject* object) {
    // An object that holds the persistent root cannot be moved beneath it; that would make a
    // cycle.
    if (!object || object->isSceneRoot || object->IsAncestorOf(persistentRoot.get())) return;
    if (object->Parent() == persistentRoot.get()) return;
    object->SetParent(persistentRoot.get());
}

void Engine::DestroyNow(GameObject& o) {
    if (!o.Alive()) return;
    std::vector<Ref<GameObject>> tree;
    CollectTree(o, tree);
    // Makes the refresh below see the subtree as inactive, which is what triggers OnDisable.
    o.destroying = true;
    RefreshActivation(o);  // OnDisable first: a destroyed object is inactive in its OnDestroy
    for (auto& ref : tree)
        if (GameObject* x = ref.Get())
            for (size_t i = 0; i < x->components.size(); ++i) {
                Component& c = *x->components[i];
                if (c.awakened) Guard("OnDestroy", [&] { c.OnDestroy(); });
            }
    // Routine frames go while their components still exist: a frame's locals may point at them.
    for (auto& ref : tree)
        if (GameObject* x = ref.Get()) scheduler->Drop(*x);
    for (auto& ref : tree)
        if (GameObject* x = ref.Get()) {
            // Every handle into the subtree is emptied before any of it is freed, so a destructor
            // cannot reach a freed neighbour through one.
            for (auto& c : x->components) c->Invalidate();
            x->Invalidate();
        }
    // The position is looked up only now, since the hooks above may have changed the sibling list.
    // After the erase, o no longer exists.
    if (GameObject* p = o.parent) {
        auto& list = p->children;
        auto it = std::find_if(list.begin(), list.end(), [&](auto& c) { return c.get() == &o; });
        if (it != list.end()) list.erase(it);  // frees the whole subtree
    }
}

void Engine::TearDown(GameObject& root) {
    // DestroyNow erases from the child list, so the loop runs over a copy made of handles.
    std::vector<Ref<GameObject>> kids;
    for (auto& k : root.Children()) kids.emplace_back(k.get());
    for (auto& k : kids)
        if (GameObject* o = k.Get()) DestroyNow(*o);
}

void Engine::RunDestroys() {
    while (!pendingDestroy.empty()) {
        // The batch is moved out because OnDestroy may ask for more destroys; those go into the
        // emptied list and are taken by the next turn of the loop.
        auto batch = std::move(pendingDestroy);
        pendingDestroy.clear();
        for (auto& ref : batch)
            if (GameObject* o = ref.Get()) DestroyNow(*o);
    }
}

// --- scenes ---

std::string Engine::SceneName(const std::string& nameOrPath) {
    std::string n = nameOrPath;
    // "Scenes/Title.json" loses its 7-character prefix, then its 5-character ending, and becomes
    // "Title". A bare ".json" is left as it is.
    if (n.rfind("Scenes/", 0) == 0) n = n.substr(7);
    if (n.size() > 5 && n.compare(n.size() - 5, 5, ".json") == 0) n.resize(n.size() - 5);
    return n;
}

bool Engine::SceneExists(const std::string& nameOrPath) const {
    std::string n = SceneName(nameOrPath);
    return ValidName(n, false) && std::filesystem::is_regular_file(config.assetsDir + "/scenes/" + n + ".json");
}

void Engine::LoadScene(const std::string& nameOrPath) {
    if (!SceneExists(nameOrPath)) {
        log.Error("no scene named '" + nameOrPath + "'");
        return;
    }
    // The last valid request in a frame wins; an unknown name leaves an earlier request standing.
    pendingScene = SceneName(nameOrPath);
}

bool Engine::SceneStarted() const {
    if (pendingScene) return false;
    for (auto& ref : pendingStart)
        if (Component* c = ref.Get())
            if (!c->started && c->Owner().ActiveInScene()) return false;
    return true;
}

void Engine::ApplySceneLoad() {
    if (!pendingScene) return;
    std::string name = *pendingScene;
    // Cleared before any hook runs, so a LoadScene called from OnDestroy or Awake is kept as a new
    // request for a later frame.
    pendingScene.reset();
    // The old scene is gone (OnDisable, OnDestroy) before anything of the new one wakes.
    TearDown(*sceneRoot);
    scheduler->Sweep();
    sceneName = name;
    ++sceneLoads;
    sceneLogMark = log.Written();
    std::string file = config.assetsDir + "/scenes/" + name + ".json";
    std::string text, error;
    if (!ReadFile(file, FileCap::Scene, text, error)) {
        log.Error("cannot read scene file " + file + " (" + error + ")");
        return;
    }
    auto j = ParseJson(text, file, error);
    if (!error.empty()) {
        log.Error(error);
        return;
    }
    SceneBuilder builder(*this, file);
    std::vector<std::unique_ptr<GameObject>> roots;
    try {
        roots = builder.BuildScene(j);
    } catch (const std::exception& e) {
        log.Error(file + ": " + e.what());
    }
    for (auto& e : builder.Errors()) log.Error(e);
    std::vector<GameObject*> added;
    for (auto& r : roots) {
        r->parent = sceneRoot.get();
        sceneRoot->children.push_back(std::move(r));
        added.push_back(sceneRoot->children.back().get());
    }
    // Waking begins only after all roots are attached, so an Awake in the first can already find
    // objects in the last.
    for (auto* a : added) RefreshActivation(*a);
}

// --- routines ---

void Engine::StartCoroutine(Component& owner, Routine routine) { scheduler->Start(owner, std::move(routine)); }

void Engine::StopCoroutines(GameObject& owner) { scheduler->Stop(owner); }

// --- per-frame calls ---

void Engine::RunStarts() {
    // Start may create objects, which append to this list; the growing index loop starts them in
    // the same pass.
    for (size_t i = 0; i < pendingStart.size(); ++i) {
        Component* c = pendingStart[i].Get();
        if (!c || c->started || !c->Owner().ActiveInScene()) continue;
        // Set first, so a Start that throws is not tried again next frame.
        c->started = true;
        Guard("Start", [&] { c->Start(); });
    }
    // Unstarted components on inactive objects stay queued and start once active.
    std::erase_if(pendingStart, [](const Ref<Component>& r) { return !r || r->started; });
}

// The lists are kept from frame to frame, so a frame like the last allocates nothing.
void Engine::RunUpdates() {
    // Shared with RunAnimations, which works because the passes never overlap. Running a frame
    // from inside an Update would clear the list under this loop.
    std::vector<Ref<Component>>& list = frameList;
    list.clear();
    ForEachObject([&](GameObject& o) {
        if (!o.ActiveInScene()) return;
        for (auto& c : o.Components())
            if (c->started) list.emplace_back(c.get());
    });
    for (auto& r : list)
        if (Component* c = r.Get())
            if (c->Owner().ActiveInScene()) Guard("Update", [&] { c->Update(); });
    list.clear();
}

void Engine::RunAnimations(double dt) {
    std::vector<Ref<Component>>& list = frameList;
    list.clear();
    ForEachObject([&](GameObject& o) {
        if (!o.ActiveInScene()) return;
        // Unlike updates, this does not require started: a component created during Update is
        // animated this frame, though its Start comes in the next.
        for (auto& c : o.Components()) list.emplace_back(c.get());
    });
    for (auto& r : list)
        if (Component* c = r.Get())
            if (c->Owner().ActiveInScene()) Guard("animation", [&] { c->AdvanceAnimation(dt); });
    list.clear();
}

// --- viewport and hit tests ---

void Engine::SetViewport(int w, int h) {
    // At least one pixel, so a window reported as 0 wide does not make the scale factor zero.
    viewportWidth = std::max(1, w);
    viewportHeight = std::max(1, h);
}

Affine Engine::CanvasToScreen() const {
    // The scale comes from the width alone. In a 1080 by 1920 viewport the canvas origin lands on
    // (540, 960).
    float s = ScaleFactor();
    return {s, 0, 0, s, viewportWidth / 2.f, viewportHeight / 2.f};
}

Rect Engine::ViewportRect(const GameObject& o) const {
    Affine m = CanvasToScreen().Then(o.LocalToCanvas());
    Rect r = o.LocalRect();
    // All four corners are needed, since under rotation any of them can be the outermost.
    Vec2 corners[4] = {{r.x, r.y}, {r.x + r.w, r.y}, {r.x, r.y + r.h}, {r.x + r.w, r.y + r.h}};
    float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
    for (auto c : corners) {
        Vec2 p = m.Apply(c);
        minX = std::min(minX, p.x); maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y); maxY = std::max(maxY, p.y);
    }
    // Flips from y up to y down: with a height of 1920, an element from y 100 to 300 gets top 1920
    // - 300 = 1620 and height 200.
    return {minX, viewportHeight - maxY, maxX - minX, maxY - minY};
}

}  // namespace qm
