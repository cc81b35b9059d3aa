#include "support/Probes.h"
#include "engine/Animation.h"

namespace qm::test {
namespace {

const char* kScene = R"({"objects": [{"name": "MainCanvas", "rect": {"stretch": true}, "children": [
  {"name": "Card", "components": [{"type": "Image"},
    {"type": "Animator", "states": {
      "Slide": {"duration": 1, "tracks": [{"prop": "pos", "keys": [[0, 0, 0], [1, 600, 0]]},
                                          {"path": "Badge", "prop": "active", "keys": [[0, 1], [0.5, 0]]}]},
      "Blink": {"duration": 0.6, "tracks": [{"path": "Badge", "prop": "active", "keys": [[0, 1], [0.6, 0]]}]},
      "Spin": {"duration": 0.5, "loop": true, "tracks": [{"prop": "rotation", "keys": [[0, 0], [0.5, 360]]}]}}}],
   "children": [{"name": "Badge", "components": [{"type": "Image"}]}]}]}]})";

class AnimationTest : public EngineTest {};

// Started at time t, a one-second change stands halfway at t + 0.5 s. (Here it starts between
// frames, at the last frame's time; started inside a frame, that frame is its time zero.)
TEST_F(AnimationTest, FadesAndStatesRunOnGameTimeFromTheFrameTheyStart) {
    Engine& e = Boot(kScene);
    Frames();
    GameObject* card = e.Find("Card");
    auto* image = card->Get<Image>();
    auto* animator = card->Get<Animator>();
    image->CrossFadeAlpha(0, 1);
    animator->Play("Slide");
    Frames(30);
    EXPECT_NEAR(image->Alpha(), 0.5, 1e-4);
    EXPECT_NEAR(card->AnchoredPosition().x, 300, 0.1);
    EXPECT_TRUE(card->FindChild("Badge")->ActiveSelf());
    Frames(60);
    EXPECT_FALSE(card->FindChild("Badge")->ActiveSelf()) << "an active track holds its last key";
    EXPECT_FLOAT_EQ(image->Alpha(), 0);
    EXPECT_FLOAT_EQ(card->AnchoredPosition().x, 600) << "a state that ends stays at its end";
    EXPECT_FALSE(animator->Playing());
}

// 0.6 has no exact float or double; a key placed on the state's end still takes effect.
TEST_F(AnimationTest, AKeyAtTheStatesEndIsReached) {
    Engine& e = Boot(kScene);
    Frames();
    GameObject* card = e.Find("Card");
    card->Get<Animator>()->Play("Blink");
    Frames(20);
    EXPECT_TRUE(card->FindChild("Badge")->ActiveSelf());
    Frames(60);
    EXPECT_FALSE(card->FindChild("Badge")->ActiveSelf());
}

TEST_F(AnimationTest, PlayRestartsUnlessAskedNotTo) {
    Engine& e = Boot(kScene);
    Frames();
    auto* animator = e.Find("Card")->Get<Animator>();
    animator->Play("Slide");
    Frames(30);
    animator->PlayIfNotPlaying("Slide");
    EXPECT_NEAR(animator->NormalizedTime(), 0.5, 1e-3);
    animator->Play("Slide");
    EXPECT_FLOAT_EQ(animator->NormalizedTime(), 0);
    EXPECT_EQ(animator->PlayCount("Slide"), 3);
    EXPECT_EQ(animator->LastRequested(), "Slide");
    animator->Play("Missing");  // logged, counted, nothing moves
    EXPECT_EQ(animator->PlayCount("Missing"), 1);
    EXPECT_EQ(animator->Current(), "Slide");
    animator->Play("Spin");
    Frames(45);  // 0.75 s into a 0.5 s loop
    EXPECT_NEAR(e.Find("Card")->rect.localRotation, 180, 0.5);
}

}  // namespace
}  // namespace qm::test
