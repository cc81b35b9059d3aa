// Level 20: the photo's presses, the drop rules, and when the dog comes in, on the real scene
// with the handlers and the two events called directly.

#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "PagedRoomTest.h"
#include "flow/SoundCue.h"
#include "engine/Animation.h"

namespace qm::test {
namespace {

class Level20Test : public PagedRoomTest {
protected:
    Level20Test() : PagedRoomTest("Level20") {}

    Animator& Photo() const { return *Object("GameObjectPhoto")->Get<Animator>(); }

    // Takes the item with that word into the bar and drops it on the named target at once;
    // true if a rule used the item up.
    bool Give(const std::string& word, const std::string& target) {
        Call(word + "OnClick");
        GameObject* item = nullptr;
        engine->ForEachObject([&](GameObject& o) {
            if (o.Name() == "Item" + word && o.ActiveInScene()) item = &o;
        });
        return DropUsesUp(item, engine->Find(target));
    }
};

// Presses 1-4 only count, 5-9 restart "Photo" each time, the tenth drops the photo and later
// presses change nothing but the count.
TEST_F(Level20Test, ThePhotoSwingsFromTheFifthPressAndDropsOnceOnTheTenth) {
    Boot();
    struct Row {
        int press, photoPlays, dropPlays;
        bool dropped;
    } rows[] = {
        {1, 0, 0, false}, {4, 0, 0, false}, {5, 1, 0, false}, {9, 5, 0, false},
        {10, 5, 1, true}, {11, 5, 1, true}, {14, 5, 1, true},
    };
    int pressed = 0;
    for (auto& r : rows) {
        SCOPED_TRACE("press " + std::to_string(r.press));
        while (pressed < r.press) {
            Call("PhotoOnClick");
            ++pressed;
            if (pressed >= 5 && pressed <= 9) {
                EXPECT_EQ(Photo().Current(), "Photo");
                EXPECT_EQ(Photo().NormalizedTime(), 0) << "from its start";
            }
            Frames(10);
        }
        EXPECT_EQ(Int("count"), r.press);
        EXPECT_EQ(Photo().PlayCount("Photo"), r.photoPlays);
        EXPECT_EQ(Photo().PlayCount("PhotoDrop"), r.dropPlays);
        EXPECT_EQ(Flag("flag"), r.dropped);
    }
}

// Called from elsewhere, the drop waits for three presses and then happens once.
TEST_F(Level20Test, PhotoDropCalledDirectlyNeedsThreePressesAndDropsOnce) {
    Boot();
    for (int presses = 0; presses < 3; ++presses) {
        Call("PhotoDrop");
        EXPECT_FALSE(Flag("flag"));
        EXPECT_EQ(Photo().PlayCount("PhotoDrop"), 0);
        Call("PhotoOnClick");
    }
    Call("PhotoDrop");
    Call("PhotoDrop");
    EXPECT_TRUE(Flag("flag"));
    EXPECT_EQ(Photo().PlayCount("PhotoDrop"), 1);
    EXPECT_EQ(Int("count"), 3);
}

// Only the key on the lock and the leash on its hook do anything; the item is used up then.
TEST_F(Level20Test, OnlyTheKeyOnTheLockAndTheLeashOnTheHookAreUsed) {
    struct Row {
        const char* word;
        const char* target;
        bool used, lockGone, leashHung;
    } rows[] = {
        {"Key", "Drop", false, false, false},
        {"Leash", "Lock", false, false, false},
        {"Pillow", "Lock", false, false, false},
        {"Pillow", "Drop", false, false, false},
        {"Key", "Lock", true, true, false},
        {"Leash", "Drop", true, false, true},
    };
    for (auto& r : rows) {
        SCOPED_TRACE(std::string(r.word) + " on " + r.target);
        Boot();
        EXPECT_EQ(Give(r.word, r.target), r.used);
        EXPECT_EQ(!Shown("DoorLock"), r.lockGone);
        EXPECT_EQ(Shown("GameObjectLeash"), r.leashHung);
        EXPECT_FALSE(Shown("GameObjectDog"));
        engine.reset();
    }
}

// Every press before the drop leaves a mark that stays, big enough to read on a phone: the frame
// hangs plainly more crooked, the key slides well out and the crack from the nail grows, from
// the first press on and whichever place of the photo is pressed, the key's peeking ring
// included; the key is not had before the drop, all of it staying under the photo's cover and
// on the screen. The frame rights itself as it drops, and the idle twinkle stops at the first
// press.
TEST_F(Level20Test, EveryPressOnThePhotoLeavesTheFrameMoreCrookedAndTheKeyFurtherOut) {
    Boot(540, 960);
    GameObject* key = engine->Find("Key");
    GameObject* picture = engine->Find("Picture");
    ASSERT_TRUE(key && picture);
    const float restTilt = picture->rect.localRotation;
    float tilt = restTilt;
    GameObject* crack = Named("Crack");
    ASSERT_TRUE(crack);
    EXPECT_FALSE(crack->ActiveSelf());
    float crackScale = 0;
    const Rect cover = engine->ViewportRect(*Object("GameObjectPhoto"));
    Vec2 at = key->AnchoredPosition();
    for (int press = 1; press <= 9; ++press) {
        SCOPED_TRACE("press " + std::to_string(press));
        if (press % 2) Tap(*key); else Tap(*Object("GameObjectPhoto"));
        Seconds(0.3);
        EXPECT_EQ(Int("count"), press) << "the press reached the photo";
        EXPECT_LE(picture->rect.localRotation, tilt - 7) << "a plainly new tilt";
        Vec2 now = key->AnchoredPosition();
        EXPECT_LT(now.y, at.y);
        EXPECT_GE(std::hypot(now.x - at.x, now.y - at.y), 12) << "the key plainly further out";
        EXPECT_TRUE(key->ActiveSelf()) << "still behind the photo";
        Rect k = engine->ViewportRect(*key);
        EXPECT_TRUE(k.x >= cover.x && k.y >= cover.y && k.x + k.w <= cover.x + cover.w &&
                    k.y + k.h <= cover.y + cover.h)
            << "the photo's cover still takes every tap on the key";
        EXPECT_TRUE(k.x >= 0 && k.y >= 0 && k.x + k.w <= 540 && k.y + k.h <= 960) << "on the screen";
        EXPECT_TRUE(crack->ActiveInScene());
        EXPECT_GT(crack->rect.localScale.x, crackScale) << "the crack grows";
        crackScale = crack->rect.localScale.x;
        tilt = picture->rect.localRotation;
        at = now;
        if (press == 1) {
            EXPECT_EQ(engine->Find("Glint")->Get<Animator>()->Current(), "Still");
        }
    }
    Tap(*Object("GameObjectPhoto"));
    EXPECT_TRUE(Flag("flag"));
    EXPECT_FLOAT_EQ(picture->rect.localRotation, restTilt);
    Seconds(1);
    Tap(*key);
    EXPECT_FALSE(key->ActiveSelf()) << "taken once the photo is down";
}

// A drag that starts on the photo jiggles it and still turns the page; it is no press.
TEST_F(Level20Test, ADragFromThePhotoJigglesItAndTurnsThePage) {
    Boot(540, 960);
    Animator& art = *engine->Find("Art")->Get<Animator>();
    Vec2 from = At(*Object("GameObjectPhoto"));
    Drag(from, {from.x - 200, from.y});
    Seconds(0.5);
    EXPECT_EQ(art.PlayCount("Nudge"), 1);
    EXPECT_EQ(Int("count"), 0);
    EXPECT_EQ(Int("page"), 1);
}

// The dog comes in at a report of page 0 with the leash hung and the door open, and only then.
TEST_F(Level20Test, TheDogComesInOnlyWithAReportOfPageZeroOnceLeashAndDoorAreReady) {
    Boot();
    GameObject* door = Object("GameObjectDoor");
    auto report = [&](int page) {
        Report(page);
        EXPECT_EQ(Int("page"), page);
        return Shown("GameObjectDog");
    };
    EXPECT_FALSE(report(0));
    ASSERT_TRUE(Give("Leash", "Drop"));
    EXPECT_FALSE(Shown("GameObjectDog")) << "hanging the leash is not a page report";
    EXPECT_FALSE(report(0)) << "the door is still shut";
    door->SetActive(true);
    EXPECT_FALSE(report(1));
    EXPECT_FALSE(report(2));
    EXPECT_TRUE(report(0));
    door->SetActive(false);
    EXPECT_TRUE(report(0)) << "once in, it stays";
}

// The dog's call back to the living room and the empty hook's glow: which one stands for what
// the room shows, after half a second, never bringing the dog itself.
TEST_F(Level20Test, TheDogCallsTheWayHomeAndTheEmptyHookGlows) {
    Boot();
    const struct {
        const char* name;
        bool leash, door, dog;
        float stripX;
        const char* call;  // the one call shown, or none
    } rows[] = {
        {"nothing done", false, false, false, 0, nullptr},
        {"leash hung, door shut", true, false, false, -1080, nullptr},
        {"door open, hook empty, in the hall", false, true, false, -1080, "HookPulse"},
        {"door open, hook empty, at home", false, true, false, 0, "HookPulse"},
        {"both, in the hall", true, true, false, -1080, "ToHome"},
        {"both, in the bedroom", true, true, false, -2160, "ToHome"},
        {"both, at home", true, true, false, 0, "Nudge"},
        {"both, the strip still settling home", true, true, false, -12, nullptr},
        {"the dog is in", true, true, true, 0, nullptr},
    };
    SoundCue* bark = Named("Bark")->Get<SoundCue>();
    for (auto& r : rows) {
        SCOPED_TRACE(r.name);
        Object("GameObjectLeash")->SetActive(r.leash);
        Object("GameObjectDoor")->SetActive(r.door);
        Object("GameObjectDog")->SetActive(r.dog);
        engine->Find("Pages")->SetAnchoredPosition({r.stripX, 0});
        int before = bark->Plays();
        Seconds(0.6);
        for (const char* call : {"ToHome", "Nudge", "HookPulse"})
            EXPECT_EQ(Named(call)->ActiveSelf(), r.call && std::string(r.call) == call) << call;
        EXPECT_EQ(Active("GameObjectDog"), r.dog) << "only the strip's report brings it";
        bool barks = r.call && std::string(r.call) != "HookPulse";
        int in = r.dog ? 1 : 0;  // the dog's own bark as it comes in
        EXPECT_EQ(bark->Plays() - before, in + (barks ? 1 : 0)) << "a bark as the call shows";
        Seconds(4.1);
        EXPECT_EQ(bark->Plays() - before, in + (barks ? 2 : 0)) << "and it keeps calling";
        // Back to nothing for the next row: every call goes at once.
        Object("GameObjectDoor")->SetActive(false);
        Object("GameObjectDog")->SetActive(false);
        Frames();
        for (const char* call : {"ToHome", "Nudge", "HookPulse"}) EXPECT_FALSE(Named(call)->ActiveSelf()) << call;
    }
}

// Only the current level listens, and it (and the basket) lets go of both events when its
// scene is left.
TEST_F(Level20Test, TheLevelListensToBothEventsOnlyWhileItsSceneIsOn) {
    int drops = DragDrop::TriggerItemDrop.Count();
    int pages = PageSwiper::TriggerPageChanged.Count();
    Boot();
    EXPECT_EQ(DragDrop::TriggerItemDrop.Count(), drops + 2) << "the level and the basket";
    EXPECT_EQ(PageSwiper::TriggerPageChanged.Count(), pages + 1);
    engine->LoadScene("Menu");
    Frames();
    EXPECT_EQ(DragDrop::TriggerItemDrop.Count(), drops);
    EXPECT_EQ(PageSwiper::TriggerPageChanged.Count(), pages);
}

}  // namespace
}  // namespace qm::test
