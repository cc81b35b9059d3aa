#pragma once
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <stdlib.h>

#include <gtest/gtest.h>

#include "support/TempFolder.h"

#include "app/Registries.h"
#include "interaction/DragDrop.h"
#include "interaction/PickUp.h"
#include "platform/Engine.h"
#include "platform/Registry.h"
#include "platform/Ui.h"

namespace qm::test {

// Listens to item drops as a level controller would, and notes each as "item>target" with the
// item's slot at that moment. When DestroyItem is set it uses up every item it hears of, like a
// level rule.
class DropRecorder : public Component {
public:
    static inline std::vector<std::string>* journal = nullptr;
    static inline std::vector<float>* slots = nullptr;
    bool DestroyItem = false;

    static void Describe(Describer<DropRecorder>& d) { d.Field("DestroyItem", &DropRecorder::DestroyItem); }
    void OnEnable() override { DragDrop::TriggerItemDrop.Subscribe(this, &DropRecorder::Heard); }
    void OnDisable() override { DragDrop::TriggerItemDrop.Unsubscribe(this, &DropRecorder::Heard); }

private:
    void Heard(GameObject* item, GameObject* target) {
        if (journal) journal->push_back(item->Name() + ">" + target->Name());
        if (slots) slots->push_back(item->AnchoredPosition().x);
        if (DestroyItem) Destroy(item);
    }
};

// The fixture room, in canvas units (origin at the centre, y up), drawn back to front:
//
//   MainCanvas
//   ├── Floor      full screen, no tag
//   ├── Back       300×300 at (300, 300), "Dropable"
//   ├── Front      200×200 at (300, 300), "Dropable", in front of Back's middle
//   ├── Under      300×300 at (-300, 300), "Dropable"
//   ├── Cover      300×300 at (-300, 300), no tag, hides Under
//   ├── Crate      300×300 at (0, 650), "Dropable", a Box that shows Prize
//   ├── Prize      hidden
//   └── Inventory  1080×200 at (0, -860): the bar, empty
//   Rules          DropRecorder
inline const char* kRoom = R"({"objects": [
  {"name": "MainCanvas", "rect": {"stretch": true}, "components": [{"type": "Canvas"}], "children": [
    {"name": "Floor", "rect": {"stretch": true}, "components": [{"type": "Image"}]},
    {"name": "Back", "tag": "Dropable", "rect": {"pos": [300, 300], "size": [300, 300]}, "components": [{"type": "Image"}]},
    {"name": "Front", "tag": "Dropable", "rect": {"pos": [300, 300], "size": [200, 200]}, "components": [{"type": "Image"}]},
    {"name": "Under", "tag": "Dropable", "rect": {"pos": [-300, 300], "size": [300, 300]}, "components": [{"type": "Image"}]},
    {"name": "Cover", "rect": {"pos": [-300, 300], "size": [300, 300]}, "components": [{"type": "Image"}]},
    {"name": "Crate", "tag": "Dropable", "rect": {"pos": [0, 650], "size": [300, 300]},
     "components": [{"type": "Image"}, {"type": "Box", "ItemBall": "MainCanvas/Prize"}]},
    {"name": "Prize", "active": false, "components": [{"type": "Image"}]},
    {"name": "Inventory", "rect": {"pos": [0, -860], "size": [1080, 200]}, "components": [{"type": "Image"}]}]},
  {"name": "Rules", "components": [{"type": "DropRecorder"}]}]})";

// The game's own templates and art with a scene of the test's, on throw-away folders.
class ItemTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterAll(registry);
        registry.Add<DropRecorder>("DropRecorder");
        DropRecorder::journal = &journal;
        DropRecorder::slots = &slots;
    }
    void TearDown() override {
        engine.reset();
        DropRecorder::journal = nullptr;
        DropRecorder::slots = nullptr;
    }

    void Boot(const std::string& sceneJson, int viewportWidth = 1080, int viewportHeight = 1920) {
        folder.Write("scenes/Fixture.json", sceneJson);
        engine = std::make_unique<Engine>(folder.Config("Fixture"), registry);
        engine->Logger().sink = [](LogLevel, const std::string&) {};
        engine->SetViewport(viewportWidth, viewportHeight);
        engine->Boot();
        Frames();
    }
    void Frames(int n = 1) {
        for (int i = 0; i < n; ++i) engine->Frame(1 / 60.);
    }
    GameObject* Named(const std::string& name) const {
        GameObject* hit = nullptr;
        engine->ForEachObject([&](GameObject& o) {
            if (!hit && o.Name() == name) hit = &o;
        });
        return hit;
    }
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

    // Canvas point to viewport pixels (top-left origin, y down).
    float VX(float cx) const { return engine->ViewportWidth() / 2.f + cx * engine->ScaleFactor(); }
    float VY(float cy) const { return engine->ViewportHeight() / 2.f - cy * engine->ScaleFactor(); }

    void Tap(Vec2 canvas) {
        engine->Pointer(PointerAction::Down, VX(canvas.x), VY(canvas.y));
        Frames();
        engine->Pointer(PointerAction::Up, VX(canvas.x), VY(canvas.y));
        Frames();
    }
    void Press(Vec2 canvas) {
        engine->Pointer(PointerAction::Down, VX(canvas.x), VY(canvas.y));
        Frames();
    }
    // Ten moves, one frame each, as a finger would.
    void MoveTo(Vec2 from, Vec2 to) {
        for (int i = 1; i <= 10; ++i) {
            float t = i / 10.f;
            engine->Pointer(PointerAction::Move, VX(from.x + (to.x - from.x) * t), VY(from.y + (to.y - from.y) * t));
            Frames();
        }
    }
    // One frame: the release, the drop and the end-of-frame destruction it may ask for.
    void ReleaseAt(Vec2 canvas) {
        engine->Pointer(PointerAction::Up, VX(canvas.x), VY(canvas.y));
        engine->Frame(1 / 60.);
    }

    // The pick-up routine as a level runs it, with its popup closed again.
    void PickUpQuietly(const std::string& word) {
        Ref<GameObject> canvas(Named("MainCanvas")), bar(Named("Inventory"));
        PickUp(*Named("MainCanvas")->Components().front(), word, canvas, bar);
        while (GameObject* popup = Named("GotAnItem(Clone)")) {
            popup->SetName("closed");
            engine->Destroy(popup);
        }
        Frames();
    }

    TempFolder folder{"Prefabs", "art"};
    Registry registry;
    std::unique_ptr<Engine> engine;
    std::vector<std::string> journal;
    std::vector<float> slots;
};

}  // namespace qm::test
