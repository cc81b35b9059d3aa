// Level 7, the garden: where the touched dog runs to, the drop rules for the blocks, and the
// win panels it makes, on the real scene and by finger.

#include <string>

#include <gtest/gtest.h>

#include "RoomTest.h"

namespace qm::test {
namespace {

class Level7Test : public RoomTest {
protected:
    Level7Test() : RoomTest("Level7") {}

    // Found by path, since only one dog image is active at a time.
    GameObject* Room(const std::string& name) const {
        for (auto& child : engine->Find("Room")->Children())
            if (child->Name() == name) return child.get();
        return nullptr;
    }
    // The room as "dogs|plugs", e.g. "100|010": dog at hole 1, hole 2 plugged.
    std::string State() const {
        std::string out;
        for (const char* d : {"Dog1", "Dog2", "Dog3"}) out += Room(d)->ActiveSelf() ? '1' : '0';
        out += '|';
        for (const char* i : {"Item1", "Item2", "Item3"}) out += Object(i)->ActiveInScene() ? '1' : '0';
        return out;
    }
    void Set(const std::string& state) {
        for (int i = 0; i < 3; ++i) {
            Room("Dog" + std::to_string(i + 1))->SetActive(state[i] == '1');
            Object("Item" + std::to_string(i + 1))->SetActive(state[4 + i] == '1');
        }
    }
    int Panels() const { return CountShown("Win(Clone)"); }
    void TakeBlock() {
        Tap(*Room("Crate"));
        Tap(*engine->Find("GotAnItem(Clone)"));
    }
    void PutBlockIn(const char* hole) { Drag(*engine->Find("ItemBlock"), *Room(hole)); }
};

// The dog is touched by finger at its hole; whether its own hole is plugged never matters,
// and a plug under an inactive parent does not count.
TEST_F(Level7Test, TheTouchedDogRunsToTheNextOpenHoleOrIsCaught) {
    struct Row {
        const char* before;
        const char* after;  // "win": caught, the dog stays where it is
    } rows[] = {
        {"100|000", "010|000"}, {"100|001", "010|001"}, {"100|010", "001|010"}, {"100|011", "win"},
        {"010|000", "001|000"}, {"010|100", "001|100"}, {"010|001", "100|001"}, {"010|101", "win"},
        {"001|000", "100|000"}, {"001|010", "100|010"}, {"001|100", "010|100"}, {"001|110", "win"},
    };
    for (auto& r : rows)
        for (bool ownPlugged : {false, true}) {
            Boot();  // a win panel would cover the next row's dog
            std::string before = r.before;
            int own = static_cast<int>(before.find('1'));
            before[4 + own] = ownPlugged ? '1' : '0';
            SCOPED_TRACE(before);
            Set(before);
            Tap(*Room("Dog" + std::to_string(own + 1)));
            if (std::string(r.after) == "win") {
                EXPECT_EQ(State(), before);
                EXPECT_EQ(Panels(), 1);
            } else {
                std::string after = r.after;
                after[4 + own] = before[4 + own];
                EXPECT_EQ(State(), after);
                EXPECT_EQ(Panels(), 0);
            }
        }

    Boot();
    Object("Item2")->SetParent(Object("Win"));  // shown, but under the hidden win panel
    Tap(*Room("Dog1"));
    EXPECT_EQ(State(), "010|000");
}

TEST_F(Level7Test, AnImageWithAnotherNameDoesNothing) {
    Boot();
    Room("Dog1")->SetName("Dog4");
    Tap(*Room("Dog4"));
    EXPECT_TRUE(Room("Dog4")->ActiveSelf());
    EXPECT_FALSE(Room("Dog2")->ActiveSelf());
    EXPECT_FALSE(Room("Dog3")->ActiveSelf());
    EXPECT_EQ(Panels(), 0);
}

// Each catch clones a panel of its own as MainCanvas's last child; the shell's panel stays hidden.
TEST_F(Level7Test, EveryCatchAddsAWinPanelOnTop) {
    Boot();
    Set("010|101");
    Component* dog = Room("Dog2")->GetByTypeName("Level7Dog1");
    const HandlerInfo* win = registry.Find("Level7Dog1")->Handler("Win");
    ASSERT_TRUE(win);
    engine->Guard("win", [&] { win->call(dog, {}); });
    engine->Guard("win", [&] { win->call(dog, {}); });
    EXPECT_EQ(Panels(), 2);
    EXPECT_FALSE(Object("Win")->ActiveSelf());
    GameObject* canvas = engine->Find("MainCanvas");
    GameObject& last = *canvas->Children().back();
    EXPECT_EQ(last.Name(), "Win(Clone)");
    EXPECT_TRUE(last.ActiveSelf());
    EXPECT_EQ(last.LocalPosition().x, 0);
    EXPECT_EQ(last.LocalPosition().y, 0);
    EXPECT_EQ(last.LocalScale().x, 1);
}

TEST_F(Level7Test, OnlyABlockOnAHolePlugsIt) {
    struct Row {
        const char* item;
        const char* target;  // the scene object the item is dropped on
        const char* nameAs;  // the name it is given first
        const char* plugs;   // afterwards; the item is used up exactly when a hole took it
    } rows[] = {
        {"ItemBlock", "Hole1", "Hole1", "100"},
        {"ItemBlock", "Hole2", "Hole2", "010"},
        {"ItemBlock", "Hole3", "Hole3", "001"},
        {"ItemBlock", "Hole1", "Hole4", "000"},
        {"ItemBlock", "Hole1", "hole1", "000"},
        {"ItemBlock", "Crate", "Crate", "000"},
        {"ItemBall", "Hole1", "Hole1", "000"},
        {"ItemBlock(Clone)", "Hole2", "Hole2", "000"},  // the popup's enlarged copy
        {"itemblock", "Hole3", "Hole3", "000"},
    };
    for (auto& r : rows) {
        SCOPED_TRACE(std::string(r.item) + " on " + r.nameAs);
        Boot();
        Call("BlockOnClick");
        GameObject* item = engine->Find("ItemBlock");
        GameObject* target = Room(r.target);
        ASSERT_TRUE(item && target);
        item->SetName(r.item);
        target->SetName(r.nameAs);
        bool used = DropUsesUp(item, target);
        EXPECT_EQ(State().substr(4), r.plugs);
        EXPECT_EQ(used, std::string(r.plugs) != "000");
        EXPECT_EQ(State().substr(0, 3), "100");
    }
}

// A hole that is already plugged still takes a block: it is used up and nothing else changes.
TEST_F(Level7Test, APluggedHoleSwallowsAnotherBlock) {
    Boot();
    TakeBlock();
    TakeBlock();
    ASSERT_EQ(Count("ItemBlock"), 2);
    PutBlockIn("Hole2");
    PutBlockIn("Hole2");
    EXPECT_EQ(State(), "100|010");
    EXPECT_EQ(Count("ItemBlock"), 0);
}

// On a half-size screen: two blocks from the crate, two holes plugged, one touch to catch it.
TEST_F(Level7Test, PlayedByFingerToTheWin) {
    Boot(540, 960);
    Tap(*Room("Dog1"));
    EXPECT_EQ(State(), "010|000");
    TakeBlock();
    TakeBlock();
    EXPECT_EQ(engine->Find("ItemBlock")->AnchoredPosition(), (Vec2{-400, 0}));
    PutBlockIn("Hole1");
    EXPECT_EQ(engine->Find("ItemBlock")->AnchoredPosition(), (Vec2{-400, 0}));
    PutBlockIn("Hole3");
    EXPECT_EQ(State(), "010|101");
    EXPECT_EQ(Panels(), 0);

    // The touch moves nothing and brings the panel at the press, before the finger lifts.
    Press(At(*Room("Dog2")));
    EXPECT_EQ(Panels(), 1);
    Release(At(*Room("Dog2")));
    EXPECT_EQ(State(), "010|101");
    EXPECT_EQ(Panels(), 1);
}

}  // namespace
}  // namespace qm::test
