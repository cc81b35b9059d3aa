// Level 17: the dog comes only on a report of page 0 with ball, meat and door all active in
// the scene, and only while the level is the one listening.

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "app/Registries.h"
#include "interaction/DragDrop.h"
#include "interaction/PageSwiper.h"
#include "platform/Engine.h"
#include "platform/Registry.h"
#include "support/TempFolder.h"

namespace qm {
namespace {

class Level17Test : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterAll(registry);
        engine = std::make_unique<Engine>(folder.Config("Level17", QM_SOURCE_DIR "/assets"), registry);
        engine->Logger().sink = [](LogLevel, const std::string&) {};
        engine->Boot();
        engine->Frame(1 / 60.);
    }
    void TearDown() override { engine.reset(); }

    Component* Level() const { return engine->Find("Level")->GetByTypeName("Level17"); }
    FieldValue Field(const std::string& name) const { return registry.Find("Level17")->Field(name)->get(Level()); }
    GameObject* Object(const std::string& name) const { return std::get<GameObject*>(Field(name)); }

    test::TempFolder folder;
    Registry registry;
    std::unique_ptr<Engine> engine;
};

TEST_F(Level17Test, TheDogComesOnlyOnPage0WithAllThree) {
    const struct {
        bool ball, meat, door;
        int page;
        bool dog;
    } rows[] = {
        {true, true, true, 0, true},  {true, true, true, 1, false},  {true, true, true, 2, false},
        {false, true, true, 0, false}, {true, false, true, 0, false}, {true, true, false, 0, false},
        {true, true, true, -1, false},
    };
    for (auto& r : rows) {
        SCOPED_TRACE(r.page);
        Object("GameObjectDog")->SetActive(false);
        Object("GameObjectBall")->SetActive(r.ball);
        Object("GameObjectMeat")->SetActive(r.meat);
        Object("GameObjectDoor")->SetActive(r.door);
        PageSwiper::TriggerPageChanged.Raise(r.page);
        EXPECT_EQ(Object("GameObjectDog")->ActiveSelf(), r.dog) << r.ball << r.meat << r.door;
        EXPECT_EQ(std::get<long long>(Field("page")), r.page);
    }
}

TEST_F(Level17Test, AnAncestorOutOfTheSceneCountsAsInactive) {
    Object("GameObjectBall")->SetActive(true);
    Object("GameObjectMeat")->SetActive(true);
    Object("GameObjectDoor")->SetActive(true);
    Object("GameObjectDoor")->Parent()->SetActive(false);  // the door's own flag is still set
    PageSwiper::TriggerPageChanged.Raise(0);
    EXPECT_FALSE(Object("GameObjectDog")->ActiveSelf());
    Object("GameObjectDoor")->Parent()->SetActive(true);
    PageSwiper::TriggerPageChanged.Raise(0);
    EXPECT_TRUE(Object("GameObjectDog")->ActiveSelf());
    // Nothing takes it back.
    Object("GameObjectDoor")->SetActive(false);
    PageSwiper::TriggerPageChanged.Raise(1);
    PageSwiper::TriggerPageChanged.Raise(0);
    EXPECT_TRUE(Object("GameObjectDog")->ActiveSelf());
}

TEST_F(Level17Test, OnlyTheCarpetTakesTheBallAndTheMeat) {
    GameObject* carpet = engine->Find("Carpet");
    ASSERT_TRUE(carpet);
    const struct {
        const char* item;
        GameObject* drop;
        const char* shown;  // the field that the drop shows, or none
    } rows[] = {
        {"ItemBall", Object("GameObjectDoor")->Parent(), nullptr},
        {"ItemMeat", Object("GameObjectDog"), nullptr},
        {"ItemLeaf", carpet, nullptr},
        {"Itemball", carpet, nullptr},
        {"ItemBall", carpet, "GameObjectBall"},
        {"ItemMeat", carpet, "GameObjectMeat"},
    };
    for (auto& r : rows) {
        SCOPED_TRACE(std::string(r.item) + " on " + r.drop->Name());
        Object("GameObjectBall")->SetActive(false);
        Object("GameObjectMeat")->SetActive(false);
        GameObject* item = engine->Instantiate(*engine->LoadTemplate("Prefabs/ItemBall"));
        item->SetName(r.item);
        Ref<GameObject> kept(item);
        DragDrop::TriggerItemDrop.Raise(item, r.drop);
        engine->Frame(1 / 60.);
        EXPECT_EQ(!kept, r.shown != nullptr);
        for (const char* f : {"GameObjectBall", "GameObjectMeat"})
            EXPECT_EQ(Object(f)->ActiveSelf(), r.shown && std::string(r.shown) == f) << f;
    }
}

TEST_F(Level17Test, ALeftLevelNoLongerListens) {
    EXPECT_TRUE(PageSwiper::TriggerPageChanged.HasSubscribers());
    engine->LoadScene("Menu");
    engine->Frame(1 / 60.);
    EXPECT_FALSE(PageSwiper::TriggerPageChanged.HasSubscribers());
    EXPECT_FALSE(DragDrop::TriggerItemDrop.HasSubscribers());
}

}  // namespace
}  // namespace qm
