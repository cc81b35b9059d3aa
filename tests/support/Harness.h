#pragma once
#include <cmath>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/Registry.h"
#include "services/Settings.h"
#if QM_TEST_SERVICES
#include "services/Services.h"
#endif
#include "support/TempFolder.h"

namespace qm::test {

// How a harness starts its engine. Width 0 keeps the engine's own viewport (1080 × 1920).
struct BootOptions {
    int width = 0, height = 0;
    std::string assetsDir = {};              // empty: the harness's own folder
    Screen* display = nullptr;
    int frames = 1;                          // run after Boot, so every Start has run
    std::function<void(Engine&)> beforeBoot = {};  // e.g. progress stored by an earlier run
};

// One engine on a throw-away folder, driven as a player would: frames, taps and drags through
// the event system, and lookups to check what came of them. The suite registers the component
// types its layer owns and writes the scenes it needs.
class Harness {
public:
    explicit Harness(std::initializer_list<const char*> shared = {}) : folder(shared) {}
    virtual ~Harness() { engine.reset(); }
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    // --- the folder ---

    void Write(const std::string& relative, const std::string& text) const { folder.Write(relative, text); }
    void WriteScene(const std::string& name, const std::string& json) const { Write("scenes/" + name + ".json", json); }

    // --- the engine ---

    // A fresh engine on the first scene; the old one, if any, goes first. Quiet: the log's tail
    // is still there to read.
    Engine& Boot(const std::string& firstScene, const BootOptions& o = {}) {
        engine.reset();
        engine = std::make_unique<Engine>(folder.Config(firstScene, o.assetsDir), registry);
        engine->Logger().sink = [](LogLevel, const std::string&) {};
#if QM_TEST_SERVICES
        InstallServices(*engine);  // the engine's own suite runs the core alone
#endif
        if (o.width) engine->SetViewport(o.width, o.height);
        if (o.display) engine->SetDisplay(o.display);
        if (o.beforeBoot) o.beforeBoot(*engine);
        engine->Boot();
        Frames(o.frames);
        return *engine;
    }
    void Frames(int n = 1) {
        for (int i = 0; i < n; ++i) engine->Frame(1.0 / 60);
    }
    // Enough frames for s seconds of game time to have passed.
    void Seconds(double s) { Frames(static_cast<int>(std::ceil(s * 60 - 1e-9))); }
    // A load as the game asks for one, and its first frame.
    void Load(const std::string& scene) {
        engine->LoadScene(scene);
        Frames(2);
    }

    // --- lookups ---

    // The first object of that name in tree order, active or not, that is not being destroyed.
    GameObject* Named(const std::string& name) const {
        return engine->FindFirst([&](const GameObject& o) { return o.Name() == name && !o.Destroying(); });
    }
    // Every object of that name still in the tree, those being destroyed too.
    int Count(const std::string& name) const {
        int n = 0;
        engine->ForEachObject([&](GameObject& o) { n += o.Name() == name; });
        return n;
    }
    std::vector<std::string> ChildNames(const std::string& parent) const {
        std::vector<std::string> out;
        for (auto& c : Named(parent)->Children()) out.push_back(c->Name());
        return out;
    }
    template <class T>
    T* First() const {
        GameObject* o = engine->FindFirst([](const GameObject& o) { return o.Get<T>() != nullptr; });
        return o ? o->Get<T>() : nullptr;
    }
    Component* First(const std::string& typeName) const {
        GameObject* o = engine->FindFirst([&](const GameObject& o) { return o.GetByTypeName(typeName) != nullptr; });
        return o ? o->GetByTypeName(typeName) : nullptr;
    }

    // --- registered fields and handlers, as scene data and buttons reach them ---

    // As a button bound to Type.Handler calls it on the scene's first Type.
    void Call(const std::string& typeName, const std::string& handler) {
        const TypeInfo* type = registry.Find(typeName);
        ASSERT_TRUE(type && type->Handler(handler)) << typeName << "." << handler;
        Component* target = First(typeName);
        ASSERT_TRUE(target) << "no " << typeName << " in the scene";
        engine->Guard(handler.c_str(), [&] { type->Handler(handler)->call(target, {}); });
    }
    // A registered field of the scene's first Type (class-wide ones need no instance).
    FieldValue Field(const std::string& typeName, const std::string& field) const {
        const TypeInfo* type = registry.Find(typeName);
        const FieldInfo* f = type ? type->Field(field) : nullptr;
        if (!f) throw std::runtime_error("no field " + typeName + "." + field);
        Component* owner = First(typeName);
        if (!owner && !f->isStatic) throw std::runtime_error("no " + typeName + " in the scene");
        return f->get(owner);
    }
    // An object field; nullptr when empty or not an object.
    GameObject* ObjectField(const std::string& typeName, const std::string& field) const {
        FieldValue v = Field(typeName, field);
        return std::holds_alternative<GameObject*>(v) ? std::get<GameObject*>(v) : nullptr;
    }

    // --- the finger, in viewport pixels (origin top-left, y down) ---

    // A canvas point (origin at the centre, y up, canvas units) on the screen.
    Vec2 Pixel(Vec2 canvas) const {
        return {engine->ViewportWidth() / 2.f + canvas.x * engine->ScaleFactor(),
                engine->ViewportHeight() / 2.f - canvas.y * engine->ScaleFactor()};
    }
    // The centre of an object's on-screen rectangle.
    Vec2 At(const GameObject& o) const {
        Rect r = engine->ViewportRect(o);
        return {r.x + r.w / 2, r.y + r.h / 2};
    }

    // Each of these takes one frame.
    void Press(Vec2 p) {
        engine->Pointer(PointerAction::Down, p.x, p.y);
        Frames();
    }
    void Release(Vec2 p) {
        engine->Pointer(PointerAction::Up, p.x, p.y);
        Frames();
    }
    // In even steps, one frame each, as a finger moves; the last lands on `to`.
    void MoveTo(Vec2 from, Vec2 to, int steps = 10) {
        for (int i = 1; i <= steps; ++i) {
            float t = float(i) / steps;
            engine->Pointer(PointerAction::Move, from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t);
            Frames();
        }
    }

    void Tap(Vec2 p) {
        Press(p);
        Release(p);
    }
    void Tap(const GameObject& o) { Tap(At(o)); }
    void Tap(const std::string& name) {
        GameObject* o = Named(name);
        ASSERT_TRUE(o) << "nothing named " << name;
        Tap(*o);
    }
    void Drag(Vec2 from, Vec2 to, int steps = 10) {
        Press(from);
        MoveTo(from, to, steps);
        Release(to);
    }
    void Drag(const GameObject& from, const GameObject& to) { Drag(At(from), At(to)); }

    // --- what the run left behind ---

    // A setting as an earlier run left it on disk.
    void Store(const std::string& key, int value) const {
        Log log;
        Settings s(SettingsPath(), log);
        s.SetInt(key, value);
        ASSERT_TRUE(s.Save());
    }
    // What a fresh launch would read back from disk.
    std::optional<int> Stored(const std::string& key) const {
        Log log;
        Settings s(SettingsPath(), log);
        if (!s.Has(key)) return std::nullopt;
        return s.GetInt(key, 0);
    }
    std::string SettingsPath() const { return (folder.dir / "data/settings.json").string(); }

    bool Logged(const std::string& text) const { return engine->Logger().Contains(text); }
    int CountLines(const std::string& text) const {
        int n = 0;
        for (auto& line : engine->Logger().Tail()) n += line.find(text) != std::string::npos;
        return n;
    }

    TempFolder folder;
    const std::filesystem::path& dir = folder.dir;
    Registry registry;
    std::unique_ptr<Engine> engine;
};

// The harness as a test fixture: the engine goes at the end of each test.
class HarnessTest : public ::testing::Test, public Harness {
protected:
    using Harness::Harness;
    void TearDown() override { engine.reset(); }
};

}  // namespace qm::test
