#pragma once
#include <string>
#include <vector>

#include "engine/registry.h"
#include "engine/Ui.h"
#include "support/Harness.h"

namespace qm::test {

// Records what happens to it, for lifecycle and event tests.
class Probe : public Component, public IPointerDown, public IBeginDrag, public IDrag, public IEndDrag, public IDrop {
public:
    static inline std::vector<std::string>* journal = nullptr;
    std::string Label = "probe";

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
    void OnDestroy() override { Note(std::string("OnDestroy active=") + (Owner().ActiveInScene() ? "1" : "0")); }
    void OnPointerDown(PointerEventData&) override { Note("down"); }
    void OnBeginDrag(PointerEventData&) override { Note("begin"); }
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

// Counts the button presses that reach it, to see what a panel or an ad lets through.
class TapCounter : public Component {
public:
    int taps = 0;
    static void Describe(Describer<TapCounter>& d) { d.Handler("Hit", &TapCounter::Hit); }
    void Hit() { ++taps; }
};

inline void RegisterProbes(Registry& r) {
    r.Add<Probe>("Probe");
    r.Add<DropSink>("DropSink");
    r.Add<DragOnly>("DragOnly");
    r.Add<TapCounter>("TapCounter");
}

// The engine alone with the probes, on scenes the test writes; what the probes hear goes to
// `journal`.
class EngineTest : public HarnessTest {
protected:
    void SetUp() override {
        RegisterEngine(registry);
        RegisterProbes(registry);
        Probe::journal = &journal;
    }
    void TearDown() override {
        HarnessTest::TearDown();
        Probe::journal = nullptr;
    }
    // Writes scenes/NAME.json and boots on it, before its first frame.
    Engine& Boot(const std::string& sceneJson, const std::string& name = "Title") {
        WriteScene(name, sceneJson);
        return Harness::Boot(name, {.frames = 0});
    }

    const std::filesystem::path& root = folder.dir;
    std::vector<std::string> journal;
};

}  // namespace qm::test
