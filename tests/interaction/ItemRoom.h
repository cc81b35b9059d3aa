#pragma once
#include <string>
#include <vector>

#include "interaction/DragDrop.h"
#include "interaction/PickUp.h"
#include "interaction/registry.h"
#include "engine/registry.h"
#include "services/registry.h"
#include "engine/Ui.h"
#include "support/Harness.h"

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

// The game's own templates and art with the fixture room or a scene of the test's.
class ItemTest : public HarnessTest {
protected:
    ItemTest() : HarnessTest({"Prefabs", "art"}) {}
    void SetUp() override {
        RegisterEngine(registry);
        RegisterServices(registry);
        RegisterInteraction(registry);
        registry.Add<DropRecorder>("DropRecorder");
        DropRecorder::journal = &journal;
        DropRecorder::slots = &slots;
    }
    void TearDown() override {
        HarnessTest::TearDown();
        DropRecorder::journal = nullptr;
        DropRecorder::slots = nullptr;
    }

    void Boot(const std::string& sceneJson, int viewportWidth = 1080, int viewportHeight = 1920) {
        WriteScene("Fixture", sceneJson);
        Harness::Boot("Fixture", {.width = viewportWidth, .height = viewportHeight});
    }

    // The pick-up routine as a level runs it; its popup stays up.
    void PickUpShowing(const std::string& word) {
        GameObject* canvas = Named("MainCanvas");
        PickUp(*canvas->Components().front(), word, canvas, Named("Inventory"));
    }
    // The same, with its popup closed again.
    void PickUpQuietly(const std::string& word) {
        PickUpShowing(word);
        while (GameObject* popup = Named("GotAnItem(Clone)")) {
            popup->SetName("closed");
            engine->Destroy(popup);
        }
        Frames();
    }

    std::vector<std::string> journal;
    std::vector<float> slots;
};

}  // namespace qm::test
