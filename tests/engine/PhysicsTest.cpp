#include "support/Probes.h"
#include "engine/Physics.h"

namespace qm::test {
namespace {

// A capsule dog above a box floor, in canvas units.
const char* kScene = R"({"objects": [{"name": "MainCanvas", "rect": {"stretch": true}, "children": [
  {"name": "Floor", "rect": {"pos": [0, -800], "size": [1080, 100]}, "components": [{"type": "BoxCollider2D"}]},
  {"name": "Dog", "rect": {"pos": [0, 0], "size": [200, 300]},
   "components": [{"type": "Rigidbody2D", "gravityScale": 3}, {"type": "CapsuleCollider2D"}]}]}]})";

class PhysicsTest : public EngineTest {};

TEST_F(PhysicsTest, ADynamicBodyFallsUntilItRestsOnTheFloor) {
    Engine& e = Boot(kScene);
    auto* dog = e.Find("Dog");
    auto* floor = e.Find("Floor");
    Frames(2);
    EXPECT_LT(dog->AnchoredPosition().y, 0) << "gravity pulls it down";
    EXPECT_FALSE(e.Physics().Touching(*floor->Get<BoxCollider2D>(), *dog->Get<CapsuleCollider2D>()));
    Frames(240);
    // Resting: the capsule's bottom (centre - 150) on the floor's top (-750).
    EXPECT_NEAR(dog->AnchoredPosition().y, -600, 5);
    EXPECT_TRUE(e.Physics().Touching(*floor->Get<BoxCollider2D>(), *dog->Get<CapsuleCollider2D>()));
    EXPECT_TRUE(e.Physics().Touching(*dog->Get<CapsuleCollider2D>(), *floor->Get<BoxCollider2D>()));
}

TEST_F(PhysicsTest, AKinematicBodyGoesWhereTheGameMovesIt) {
    Engine& e = Boot(kScene);
    auto* dog = e.Find("Dog");
    auto* body = dog->Get<Rigidbody2D>();
    Frames();
    body->SetBodyType(BodyType::Kinematic);
    dog->SetAnchoredPosition({300, 200});
    Frames(60);
    EXPECT_NEAR(dog->AnchoredPosition().x, 300, 1e-3);
    EXPECT_NEAR(dog->AnchoredPosition().y, 200, 1e-3);
    body->SetBodyType(BodyType::Dynamic);  // let go: it falls again from there
    Frames(10);
    EXPECT_LT(dog->AnchoredPosition().y, 200);
    EXPECT_NEAR(dog->AnchoredPosition().x, 300, 1);
}

TEST_F(PhysicsTest, DeactivatedCollidersStopTouching) {
    Engine& e = Boot(kScene);
    Frames(240);
    auto* floor = e.Find("Floor");
    auto* dog = e.Find("Dog");
    floor->SetActive(false);
    Frames();
    EXPECT_FALSE(e.Physics().Touching(*floor->Get<BoxCollider2D>(), *dog->Get<CapsuleCollider2D>()));
    floor->SetActive(true);  // the dog fell through meanwhile; put it back on the floor
    dog->Get<Rigidbody2D>()->SetBodyType(BodyType::Kinematic);
    dog->SetAnchoredPosition({0, -600});
    Frames();
    dog->Get<Rigidbody2D>()->SetBodyType(BodyType::Dynamic);  // contacts need a dynamic body
    Frames(2);
    EXPECT_TRUE(e.Physics().Touching(*floor->Get<BoxCollider2D>(), *dog->Get<CapsuleCollider2D>()));
}

// The world moves in whole sixtieths of a second, so a fall comes to the same place bit for bit
// whatever the frames last, as long as they add up to the same time.
TEST_F(PhysicsTest, AFallIsTheSameWhateverTheFrameLengths) {
    auto fall = [&](const std::vector<double>& pattern, int repeats) {
        Engine& e = Boot(kScene);
        for (int i = 0; i < repeats; ++i)
            for (double dt : pattern) e.Frame(dt);
        return e.Find("Dog")->AnchoredPosition();
    };
    // 0.5 s: mid-fall, where a step of another length would show at once.
    Vec2 sixtieths = fall({1.0 / 60}, 30);
    struct Row {
        const char* name;
        std::vector<double> pattern;
        int repeats;
    } rows[] = {
        {"thirtieths", {1.0 / 30}, 15},
        {"hundred-twentieths", {1.0 / 120}, 60},
        {"uneven", {1.0 / 120, 1.0 / 40, 0.0}, 15},  // 1/120 + 1/40 = two steps, and an empty frame
    };
    for (auto& r : rows) {
        SCOPED_TRACE(r.name);
        Vec2 p = fall(r.pattern, r.repeats);
        EXPECT_EQ(p.x, sixtieths.x);
        EXPECT_EQ(p.y, sixtieths.y);
    }
    EXPECT_LT(sixtieths.y, -50) << "it did fall";
}

// A frame of a second after a stall runs a few steps, not sixty: the world skips the rest
// rather than catching up all at once.
TEST_F(PhysicsTest, ALongStallStepsOnlyAFewTimes) {
    Engine& e = Boot(kScene);
    Frames();
    float before = e.Find("Dog")->AnchoredPosition().y;
    e.Frame(1.0);
    float stalled = e.Find("Dog")->AnchoredPosition().y;
    Engine& f = Boot(kScene);
    Frames(1 + PhysicsWorld::kMostStepsPerCall);
    EXPECT_EQ(stalled, f.Find("Dog")->AnchoredPosition().y);
    EXPECT_LT(stalled, before);
}

TEST_F(PhysicsTest, CollidersWithoutAreaAreRefusedByNameAndTheRestStillWork) {
    struct Case {
        const char* name;
        const char* node;  // rect and collider
    } cases[] = {
        {"ZeroBox", R"("rect": {"size": [0, 0]}, "components": [{"type": "BoxCollider2D"}])"},
        {"NegativeCapsule", R"("components": [{"type": "CapsuleCollider2D", "size": [-50, 100]}])"},
        {"NegativeRect", R"("rect": {"size": [-100, 50]}, "components": [{"type": "Rigidbody2D"}, {"type": "CapsuleCollider2D"}])"},
        {"Flattened", R"("rect": {"scale": [1, 0]}, "components": [{"type": "BoxCollider2D"}])"},
        {"Sliver", R"("components": [{"type": "BoxCollider2D", "size": [0.001, 100]}])"},
    };
    std::string scene = kScene;
    std::string extra;
    for (auto& c : cases) extra += std::string(R"(, {"name": ")") + c.name + "\", " + c.node + "}";
    scene.insert(scene.rfind("]}]}"), extra);
    Engine& e = Boot(scene);
    Frames(240);
    EXPECT_NEAR(e.Find("Dog")->AnchoredPosition().y, -600, 5) << "the good colliders still collide";
    for (auto& c : cases) {
        int lines = 0;
        for (auto& l : e.Logger().Tail())
            lines += l.find("scene Title: collider on 'MainCanvas/" + std::string(c.name) + "' has size") != std::string::npos;
        EXPECT_EQ(lines, 1) << c.name << ": reported once, not every frame";
        auto* collider = e.Find(c.name)->Get<Collider2D>();
        EXPECT_FALSE(e.Physics().Touching(*collider, *e.Find("Floor")->Get<BoxCollider2D>())) << c.name;
    }
}

}  // namespace
}  // namespace qm::test
