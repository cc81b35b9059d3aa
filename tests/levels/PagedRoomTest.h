#pragma once
#include <string>
#include <utility>

#include "interaction/DragDrop.h"
#include "interaction/PageSwiper.h"
#include "support/GameTypes.h"

namespace qm::test {

// One of the game's rooms on its own assets, its controller's registered fields and handlers
// reached by name as the scene and its buttons reach them, and the two events a room hears:
// a page strip's report and an item dropped from the bar.
class PagedRoomTest : public HarnessTest {
protected:
    explicit PagedRoomTest(std::string level) : level(std::move(level)) {}
    void SetUp() override { RegisterGame(registry); }
    Engine& Boot(BootOptions o = {}) {
        o.assetsDir = QM_SOURCE_DIR "/assets";
        return Harness::Boot(level, o);
    }

    FieldValue Field(const std::string& name) const { return Harness::Field(level, name); }
    GameObject* Object(const std::string& field) const { return std::get<GameObject*>(Field(field)); }
    long long Int(const std::string& field) const { return std::get<long long>(Field(field)); }
    bool Flag(const std::string& field) const { return std::get<bool>(Field(field)); }
    // The object's own flag, whatever its parents say.
    bool Active(const std::string& field) const { return Object(field)->ActiveSelf(); }
    // On screen: the object and every parent active.
    bool Shown(const std::string& field) const { return Object(field)->ActiveInScene(); }
    void Call(const std::string& handler) { Harness::Call(level, handler); }

    // As the page strip reports a page come to rest.
    void Report(int page) { PageSwiper::TriggerPageChanged.Raise(page); }
    // As the bar reports an item let go over a target, and the frame that follows; true if a
    // rule used the item up.
    bool Drop(GameObject* item, GameObject* target) {
        Ref<GameObject> kept(item);
        DragDrop::TriggerItemDrop.Raise(item, target);
        Frames();
        return !kept;
    }

    const std::string level;
};

}  // namespace qm::test
