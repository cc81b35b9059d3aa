#pragma once
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "interaction/DragDrop.h"
#include "support/GameTypes.h"

namespace qm::test {

// One real room on the game's own assets, its level controller's fields and handlers reached by
// name as the scene reaches them.
class RoomTest : public HarnessTest {
protected:
    // `shared`: the game's asset folders linked into the harness's own, for a test that writes
    // a changed copy of the room there.
    explicit RoomTest(std::string level, std::initializer_list<const char*> shared = {})
        : HarnessTest(shared), level(std::move(level)) {}

    void SetUp() override { RegisterGame(registry); }
    void Boot(int width = 1080, int height = 1920) { Boot({.width = width, .height = height}); }
    Engine& Boot(BootOptions o) {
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
    // As a button with a string argument calls it.
    void Call(const std::string& handler, const std::string& arg) {
        const HandlerInfo* h = registry.Find(level)->Handler(handler);
        Component* controller = First(level);
        ASSERT_TRUE(h && controller) << level << "." << handler;
        engine->Guard(handler.c_str(), [&] { h->call(controller, arg); });
    }

    // The item dropped on the target as a finished drag reports it, and a frame; true if a rule
    // used the item up.
    bool DropUsesUp(GameObject* item, GameObject* target) {
        Ref<GameObject> held(item);
        DragDrop::TriggerItemDrop.Raise(item, target);
        Frames();
        return !held;
    }
    // Which of the shell's end panels the room shows: "", "win", "game over" or both.
    std::string Outcome() const {
        bool win = Object("Win")->ActiveInScene(), over = Object("GameOver")->ActiveInScene();
        return win && over ? "win and game over" : win ? "win" : over ? "game over" : "";
    }
    // The controller's objects' own active flags, in this order, as 0s and 1s.
    std::string Flags(std::initializer_list<const char*> fields) const {
        std::string out;
        for (const char* f : fields) out += Object(f)->ActiveSelf() ? '1' : '0';
        return out;
    }
    // The objects of that name that are shown, in tree order.
    std::vector<GameObject*> AllShown(const std::string& name) const {
        std::vector<GameObject*> out;
        engine->ForEachObject([&](GameObject& o) {
            if (o.Name() == name && o.ActiveInScene()) out.push_back(&o);
        });
        return out;
    }
    int CountShown(const std::string& name) const { return static_cast<int>(AllShown(name).size()); }

    const std::string level;
};

}  // namespace qm::test
