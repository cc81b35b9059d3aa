// Level 13, the window: which animal a ring brings, on the real scene.

#include <map>
#include <string>

#include <gtest/gtest.h>

#include "RoomTest.h"
#include "flow/SoundCue.h"
#include "engine/Animation.h"
#include "engine/Random.h"

namespace qm::test {
namespace {

class Level13Test : public RoomTest {
protected:
    Level13Test() : RoomTest("Level13") {}
};

// The draw maps 1 to the dog, 2 to the cat and both 3 and 4 to the hamster; over many rings
// the hamster must come about twice as often as either of the others, and never two at once.
TEST_F(Level13Test, TheHamsterComesHalfTheTime) {
    Boot({.beforeBoot = [](Engine& e) { e.Rng().Seed(13); }});

    std::map<std::string, int> seen;
    const int rings = 600;
    for (int i = 0; i < rings; ++i) {
        Call("PlayAnimation");
        int shown = 0;
        for (const char* a : {"Dog", "Cat", "Hamster"})
            if (Active(a)) {
                ++seen[a];
                ++shown;
            }
        ASSERT_EQ(shown, 1) << "ring " << i;
        Frames(61);
        ASSERT_EQ(Flag("flag"), false) << "ring " << i;
    }
    EXPECT_EQ(seen["Dog"] + seen["Cat"] + seen["Hamster"], rings);
    EXPECT_NEAR(seen["Hamster"] / double(rings), 0.5, 0.06);
    EXPECT_NEAR(seen["Dog"] / double(rings), 0.25, 0.06);
    EXPECT_NEAR(seen["Cat"] / double(rings), 0.25, 0.06);
}

// The bell's feedback watches the window and the clock only: with it ringing, knocking and
// inviting, every ring still brings exactly the animal its one draw names, and nothing else
// touches the generator. Rings come after idle spells of different lengths (so invitations and
// stirring bushes run in between) and while an animal is showing (ignored rings).
TEST_F(Level13Test, TheFeedbackLeavesTheDrawsAlone) {
    const uint64_t seed = 1913;
    Boot({.beforeBoot = [&](Engine& e) { e.Rng().Seed(seed); }});
    Random expected(seed);
    const double idles[] = {0, 0.5, 2.9, 3.1, 7, 1.2, 0, 4.4, 10, 0.3};
    for (int i = 0; i < 40; ++i) {
        SCOPED_TRACE("ring " + std::to_string(i));
        Seconds(idles[i % 10]);
        if (i % 3 == 0) Tap("Glass");  // a knock on the glass draws nothing either
        Tap("Bell");
        int r = expected.Range(1, 5);
        const char* want = r == 1 ? "Dog" : r == 2 ? "Cat" : "Hamster";
        EXPECT_TRUE(Active(want)) << "draw " << r;
        Frames(20);
        Tap("Bell");  // while one is showing: ignored, no draw
        Frames(50);
        ASSERT_EQ(Flags({"Dog", "Cat", "Hamster"}), "000");
    }
    EXPECT_EQ(engine->Rng().State(), expected.State());
}

// Nobody stands before an empty window for long without a sign: the bell wobbles and glows
// soon after the room opens, the moment each visitor has gone, and every few seconds after
// that; every visitor is heard as it comes, with its own sound.
TEST_F(Level13Test, AnEmptyWindowKeepsAskingForARing) {
    Boot({.beforeBoot = [](Engine& e) { e.Rng().Seed(3); }});
    Animator* bell = Named("Bell")->Get<Animator>();
    ASSERT_TRUE(bell);

    // Idle from the start: the longest stretch without an invitation.
    int frame = 0, last = 0, longest = 0, invites = bell->PlayCount("Invite");
    auto watch = [&](int frames) {
        for (int i = 0; i < frames; ++i, ++frame) {
            Frames();
            if (bell->PlayCount("Invite") != invites) {
                invites = bell->PlayCount("Invite");
                longest = std::max(longest, frame - last);
                last = frame;
            }
        }
    };
    watch(20 * 60);
    longest = std::max(longest, frame - last);
    EXPECT_LE(longest, 3 * 60 + 2);
    EXPECT_GE(invites, 6);

    // A visit: heard on arrival, the bell silent while it lasts, an invitation once it is gone.
    const std::map<std::string, std::string> clips = {{"Dog", "sfx/bark.ogg"}, {"Cat", "sfx/hiss.ogg"}, {"Hamster", "sfx/squeak.ogg"}};
    std::map<std::string, int> heard;
    for (int visit = 0; visit < 12; ++visit) {
        std::map<std::string, int> before;
        for (const auto& [name, clip] : clips) before[name] = Object(name)->Get<SoundCue>()->Plays();
        int invitesBefore = bell->PlayCount("Invite");
        Tap("Bell");
        std::string who;
        for (const auto& [name, clip] : clips)
            if (Active(name)) who = name;
        ASSERT_FALSE(who.empty());
        SoundCue* cue = Object(who)->Get<SoundCue>();
        ASSERT_TRUE(cue) << who;
        EXPECT_EQ(cue->Clip, clips.at(who));
        Frames(2);
        for (const auto& [name, clip] : clips)
            EXPECT_EQ(Object(name)->Get<SoundCue>()->Plays(), before[name] + (name == who)) << name << " when " << who << " came";
        Frames(55);
        EXPECT_EQ(bell->PlayCount("Invite"), invitesBefore) << "an invitation while " << who << " shows";
        Frames(5);
        ASSERT_EQ(Flags({"Dog", "Cat", "Hamster"}), "000");
        EXPECT_EQ(bell->PlayCount("Invite"), invitesBefore + 1) << "after " << who;
        ++heard[who];
    }
    EXPECT_EQ(heard.size(), 3u);
}

// A visitor takes presses over its drawing only: a tap on the garden beside it or above its ears
// is a tap on the glass (a knock), never a win or a loss.
TEST_F(Level13Test, AVisitorAnswersOnlyWhereItIsDrawn) {
    struct Row {
        const char* animal;
        Vec2 canvas;
        const char* outcome;
    } rows[] = {
        {"Dog", {0, 260}, "win"},  {"Dog", {-150, 140}, "win"}, {"Dog", {-265, 200}, ""}, {"Dog", {0, 450}, ""},
        {"Cat", {0, 280}, "game over"}, {"Cat", {150, 140}, "game over"}, {"Cat", {-265, 200}, ""},
        {"Cat", {280, 380}, ""}, {"Cat", {0, 450}, ""},
        {"Hamster", {0, 250}, ""}, {"Hamster", {-275, 150}, ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.animal) + " at " + std::to_string(int(r.canvas.x)) + ", " + std::to_string(int(r.canvas.y)));
        Boot();
        Object(r.animal)->SetActive(true);
        Frames(15);  // past its pop
        int knocks = Named("Window")->Get<Animator>()->PlayCount("Knock");
        Tap(Pixel(r.canvas));
        EXPECT_EQ(Outcome(), r.outcome);
        if (std::string(r.outcome).empty() && std::string(r.animal) != "Hamster" && r.canvas.y < 650)
            EXPECT_EQ(Named("Window")->Get<Animator>()->PlayCount("Knock"), knocks + 1) << "the glass answers";
    }
}

}  // namespace
}  // namespace qm::test
