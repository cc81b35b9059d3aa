/*
 * Shared kit for engine tests: components that write what happens to them into one journal, and a
 * fixture that boots an engine on a temporary folder. SetUp registers the types and points the
 * components at the fixture's journal; a test then calls Boot with a scene's JSON, drives it with
 * Frames or Tap, and compares the journal with the expected entries. The engine is null until
 * Boot, so the helpers that step or search it must come after.
 */
#pragma once
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/PlatformRegistry.h"
#include "platform/Ui.h"
#include "support/TempFolder.h"

namespace qm::test {

// Records what happens to it, for lifecycle and event tests.
class Probe : public Component, public IPointerDown, public IBeginDrag, public IDrag, public IEndDrag, public IDrop {
public:
    // Shared by the test components, so that entries from different objects land in one list in
    // the order they happened. It is null outside a running test.
    static inline std::vector<std::string>* journal = nullptr;
    std::string Label = "probe";

    // The names given here are the ones scene JSON uses: "Label" as a key of the component, and
    // "Probe.Hit" or "Probe.Pick" as the call of a button.
    static void Describe(Describer<Probe>& d) {
        d.Field("Label", &Probe::Label);
        d.Handler("Hit", &Probe::Hit).Handler("Pick", &Probe::Pick);
    }
    void Note(const std::string& what) {
        if (journal) journal->push_back(Label + ":" + what);
    }
    void Hit() { Note("click"); }
    void Pick(int n) { Note("pick " + std::to_string(n)); }
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void OnDisable() override { Note("OnDisable"); }
    // Notes whether the object still counts as active at this point; tests expect active=0, as
    // OnDisable has run before.
    void OnDestroy() override { Note(std::string("OnDestroy active=") + (Owner().ActiveInScene() ? "1" : "0")); }
    void OnPointerDown(PointerEventData&) override { Note("down"); }
    void OnBeginDrag(PointerEventData&) override { Note("begin"); }
    // The cast drops the fraction towards zero, so a delta of 12.7 is noted as "drag 12".
    void OnDrag(PointerEventData& e) override { Note("drag " + std::to_string(int(e.delta.x))); }
    void OnEndDrag(PointerEventData&) override { Note("end"); }
    void OnDrop(PointerEventData&) override { Note("drop"); }
};

// Only claims drops; nothing else.
class DropSink : public Component, public IDrop {
public:
    std::string Label = "sink";
    static void Describe(Describer<DropSink>& d) { d.Field("Label", &DropSink::Label); }
    void OnDrop(PointerEventData&) override {
        if (Probe::journal) Probe::journal->push_back(Label + ":drop");
    }
};

// Only claims drags.
class DragOnly : public Component, public IBeginDrag, public IDrag, public IEndDrag {
public:
    std::string Label = "dragger";
    static void Describe(Describer<DragOnly>& d) { d.Field("Label", &DragOnly::Label); }
    void Note(const std::string& w) { if (Probe::journal) Probe::journal->push_back(Label + ":" + w); }
    void OnBeginDrag(PointerEventData&) override { Note("begin"); }
    void OnDrag(PointerEventData&) override { Note("drag"); }
    void OnEndDrag(PointerEventData&) override { Note("end"); }
};

inline void RegisterTestTypes(Registry& r) {
    RegisterPlatform(r);
    r.Add<Probe>("Probe");
    r.Add<DropSink>("DropSink");
    r.Add<DragOnly>("DragOnly");
}

// An engine on a throw-away assets and data folder; scenes and templates are written by the test.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterTestTypes(registry);
        Probe::journal = &journal;
    }
    void TearDown() override {
        // The engine must go while the journal is still set, because tearing down components adds
        // entries. Members are destroyed in reverse order, so leaving this to the destructor would
        // free the journal first.
        engine.reset();
        Probe::journal = nullptr;
    }
    void Write(const std::string& relative, const std::string& text) { folder.Write(relative, text); }
    // Writes scenes/NAME.json and boots on it.
    Engine& Boot(const std::string& sceneJson, const std::string& name = "Title") {
        Write("scenes/" + name + ".json", sceneJson);
        // The new engine is constructed before the assignment destroys an earlier one, so tests
        // that boot repeatedly reset the engine first.
        engine = std::make_unique<Engine>(folder.Config(name), registry);
        engine->Logger().sink = [](LogLevel, const std::string&) {};  // the tail is enough
        engine->Boot();
        return *engine;
    }
    void Frames(int n = 1) {
        // A fixed step makes timing repeatable: 60 frames are one second whatever the machine's
        // speed.
        for (int i = 0; i < n; ++i) engine->Frame(1.0 / 60);
    }
    GameObject* Named(const std::string& n) {
        GameObject* hit = nullptr;
        // The walk cannot stop early, so later matches are ignored and the first one visited wins.
        engine->ForEachObject([&](GameObject& o) { if (!hit && o.Name() == n) hit = &o; });
        return hit;
    }
    // Press and release at a viewport point (top-left origin), one frame each.
    void Tap(float x, float y) {
        engine->Pointer(PointerAction::Down, x, y);
        Frames();
        engine->Pointer(PointerAction::Up, x, y);
        Frames();
    }

    TempFolder folder;
    // Bound to a member of folder, which therefore has to be declared before it.
    const std::filesystem::path& root = folder.dir;
    Registry registry;
    std::unique_ptr<Engine> engine;
    std::vector<std::string> journal;
};

}  // namespace qm::test
