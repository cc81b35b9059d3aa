// Level 10, the magic show: the order the hat, one thing and the wand must come in, the
// timed outcomes and the game-over panel the level clones for itself, and the room by finger.

#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "RoomTest.h"
#include "flow/SoundCue.h"
#include "interaction/DragDrop.h"

namespace qm::test {
namespace {

class Level10Test : public RoomTest {
protected:
    Level10Test() : RoomTest("Level10") {}

    long long Item() const { return Int("item"); }
    // Takes the thing with that word into the bar and drops it on the named target at once;
    // true if a rule used the item up.
    bool Give(const std::string& word, const std::string& target = "Drop") {
        Call(word + "OnClick", "ignored");
        GameObject* item = nullptr;
        for (GameObject* o : AllShown("Item" + word)) item = o;  // the one just taken sits last
        return DropUsesUp(item, engine->Find(target));
    }
    // The fields shown, by name, in declaration order.
    std::string Shown() const {
        std::string out;
        for (const char* f : {"MagicHat2", "Baseball2", "Stocking2", "Leaf2", "Dog2", "Hamster2", "Pigeon2", "MagicWand2", "Drop"})
            if (Object(f)->ActiveSelf()) out += (out.empty() ? "" : " ") + std::string(f);
        return out;
    }
    int Panels() const { return CountShown("GameOver(Clone)"); }
};

// Each row drops the things in order; "word-" means that drop must leave the item in the bar.
TEST_F(Level10Test, TheHatThenOneThingThenTheWand) {
    struct Row {
        const char* drops;
        long long item;
        const char* shown;
    } rows[] = {
        {"Baseball- Stocking- Leaf- MagicWand-", 0, "Drop"},
        {"MagicHat", 0, "MagicHat2 Drop"},
        {"MagicHat Baseball", 1, "MagicHat2 Baseball2 Drop"},
        {"MagicHat Stocking", 2, "MagicHat2 Stocking2 Drop"},
        {"MagicHat Leaf", 3, "MagicHat2 Leaf2 Drop"},
        {"MagicHat Pillow- MagicWand-", 0, "MagicHat2 Drop"},
        {"MagicHat Leaf Baseball- Stocking- Leaf-", 3, "MagicHat2 Leaf2 Drop"},
        {"MagicHat MagicHat Baseball MagicHat", 1, "MagicHat2 Baseball2 Drop"},
        {"MagicHat Baseball MagicWand", 10, "MagicHat2 Baseball2 MagicWand2 Drop"},
        {"MagicHat Stocking MagicWand MagicWand- Leaf- MagicHat", 10, "MagicHat2 Stocking2 MagicWand2 Drop"},
        {"Baseball- MagicHat Baseball MagicWand", 10, "MagicHat2 Baseball2 MagicWand2 Drop"},
    };
    for (auto& r : rows) {
        SCOPED_TRACE(r.drops);
        Boot();
        std::istringstream words(r.drops);
        for (std::string w; words >> w;) {
            bool kept = w.back() == '-';
            if (kept) w.pop_back();
            EXPECT_EQ(Give(w), !kept) << w;
        }
        EXPECT_EQ(Item(), r.item);
        EXPECT_EQ(Shown(), r.shown);
    }
}

TEST_F(Level10Test, OnlyTheTargetNamedDropTakesAnything) {
    Boot();
    for (const char* word : {"MagicHat", "Baseball", "Pillow"}) {
        SCOPED_TRACE(word);
        EXPECT_FALSE(Give(word, "Table"));
        EXPECT_FALSE(Give(word, "Background"));
    }
    EXPECT_EQ(Item(), 0);
    EXPECT_EQ(Shown(), "Drop");
}

// What comes out, counted in frames of 1/60 s from the wand's drop, and the panel the level
// clones for itself two seconds in; the shell's own stays hidden.
TEST_F(Level10Test, TheTimedOutcomes) {
    struct Row {
        const char* thing;
        const char* atOneSecond;
        bool gameOver;
    } rows[] = {
        {"Baseball", "MagicHat2 Baseball2 Dog2", false},
        {"Stocking", "MagicHat2 Stocking2 Hamster2 Drop", true},
        {"Leaf", "MagicHat2 Leaf2 Pigeon2 Drop", true},
    };
    for (auto& r : rows) {
        SCOPED_TRACE(r.thing);
        Boot();
        Give("MagicHat");
        Give(r.thing);
        Call("MagicWandOnClick");
        DragDrop::TriggerItemDrop.Raise(AllShown("ItemMagicWand").back(), engine->Find("Drop"));
        Frames(59);
        EXPECT_EQ(Shown(), std::string("MagicHat2 ") + r.thing + "2 MagicWand2 Drop");
        Frames(1);
        EXPECT_EQ(Shown(), r.atOneSecond);
        Frames(59);
        EXPECT_EQ(Panels(), 0);
        Frames(1);
        EXPECT_EQ(Panels(), r.gameOver ? 1 : 0);
        Frames(120);
        EXPECT_EQ(Panels(), r.gameOver ? 1 : 0);
        EXPECT_EQ(Shown(), r.atOneSecond);
        EXPECT_FALSE(Object("GameOver")->ActiveSelf());
        EXPECT_FALSE(Object("Win")->ActiveSelf());
        if (r.gameOver) {
            GameObject* panel = AllShown("GameOver(Clone)").front();
            GameObject* canvas = engine->Find("MainCanvas");
            EXPECT_EQ(panel->Parent(), canvas);
            EXPECT_EQ(panel->SiblingIndex(), canvas->ChildCount() - 1);
            EXPECT_NE(panel, Object("GameOver"));
            EXPECT_EQ(panel->LocalScale(), (Vec3{1, 1, 1}));
            EXPECT_EQ(panel->LocalPosition(), (Vec3{0, 0, 0}));
        }
    }
}

// What the trick brings into view sounds once as it comes: the wand at the drop, the creature a
// second later; nothing sounds while it is still hidden.
TEST_F(Level10Test, WhatTheTrickShowsSoundsAsItComes) {
    const char* fields[] = {"MagicWand2", "Dog2", "Hamster2", "Pigeon2"};
    auto plays = [&] {
        std::string out;
        for (const char* f : fields) {
            auto* cue = Object(f)->Get<SoundCue>();
            out += cue ? std::to_string(cue->Plays()) : "-";
        }
        return out;
    };
    struct Row {
        const char* thing;
        const char* atOneSecond;
    } rows[] = {{"Baseball", "1100"}, {"Stocking", "1010"}, {"Leaf", "1001"}};
    for (auto& r : rows) {
        SCOPED_TRACE(r.thing);
        Boot();
        EXPECT_EQ(plays(), "0000");
        Give("MagicHat");
        Give(r.thing);
        Frames(30);
        EXPECT_EQ(plays(), "0000");
        Give("MagicWand");
        EXPECT_EQ(plays(), "1000");
        Frames(60);
        EXPECT_EQ(plays(), r.atOneSecond);
        Frames(120);
        EXPECT_EQ(plays(), r.atOneSecond);
    }
}

// Leaving the level during the trick ends its routines with the scene: no panel follows.
TEST_F(Level10Test, ARetryDuringTheTrickLeavesNoPanelBehind) {
    Boot();
    Give("MagicHat");
    Give("Leaf");
    Give("MagicWand");
    Frames(70);
    EXPECT_EQ(Shown(), "MagicHat2 Leaf2 Pigeon2 Drop");
    Load("Level10");
    EXPECT_EQ(Item(), 0);
    Frames(120);
    EXPECT_EQ(Panels(), 0);
    EXPECT_EQ(Shown(), "Drop");
}

// By finger on a half-size screen: the dog can only be tapped once the target over the hat has
// gone, and the cloned panel's retry starts the show again.
TEST_F(Level10Test, PlayedByFingerToTheWinAndToTheGameOver) {
    auto takeAndDrop = [&](const char* thing) {
        Tap(*engine->Find(thing));
        Tap(Pixel({0, 0}));  // closes the popup
        Drag(*AllShown(std::string("Item") + thing).back(), *Object("Drop"));
    };
    Boot(540, 960);
    for (const char* thing : {"MagicHat", "Baseball", "MagicWand"}) takeAndDrop(thing);
    EXPECT_EQ(Item(), 10);
    Tap(*Object("Dog2"));  // not out yet: the tap lands on the target over the hat
    EXPECT_FALSE(Object("Win")->ActiveSelf());
    Frames(60);
    Tap(*Object("Dog2"));
    EXPECT_TRUE(Object("Win")->ActiveInScene());

    Boot(540, 960);
    for (const char* thing : {"MagicHat", "Stocking", "MagicWand"}) takeAndDrop(thing);
    Frames(120);
    ASSERT_EQ(Panels(), 1);
    GameObject* retry = nullptr;
    engine->ForEachObject([&](GameObject& o) {
        if (o.Name() == "Button" && o.ActiveInScene() && o.Parent()->Parent()->Name() == "GameOver(Clone)") retry = &o;
    });
    ASSERT_TRUE(retry);
    Tap(*retry);
    Frames(2);
    EXPECT_EQ(engine->ActiveSceneName(), "Level10");
    EXPECT_EQ(Item(), 0);
    EXPECT_EQ(Panels(), 0);
}

}  // namespace
}  // namespace qm::test
