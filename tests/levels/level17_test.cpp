// Level 17: the dog comes only on a report of page 0 with ball, meat and door all active in
// the scene, and only while the level is the one listening.

#include <string>

#include <gtest/gtest.h>

#include "PagedRoomTest.h"

namespace qm::test {
namespace {

// Each test boots the real scene once, sets the controller's objects on or off directly, then
// raises a page report or an item drop and reads back what is shown. The table tests run all their
// rows in that one boot, so each row first resets the objects it judges. The last test swaps the
// scene for the menu and checks that neither static event keeps a subscriber.
class Level17Test : public PagedRoomTest {
protected:
    Level17Test() : PagedRoomTest("Level17") {}
    void SetUp() override {
        PagedRoomTest::SetUp();
        Boot();
    }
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
        // The dog stays once it has come, so without this the first row's dog would still be there
        // and fail the rows that expect none.
        Object("GameObjectDog")->SetActive(false);
        Object("GameObjectBall")->SetActive(r.ball);
        Object("GameObjectMeat")->SetActive(r.meat);
        Object("GameObjectDoor")->SetActive(r.door);
        Report(r.page);
        EXPECT_EQ(Active("GameObjectDog"), r.dog) << r.ball << r.meat << r.door;
        // The page is stored even when no dog comes, -1 included.
        EXPECT_EQ(Int("page"), r.page);
    }
}

TEST_F(Level17Test, AnAncestorOutOfTheSceneCountsAsInactive) {
    Object("GameObjectBall")->SetActive(true);
    Object("GameObjectMeat")->SetActive(true);
    Object("GameObjectDoor")->SetActive(true);
    Object("GameObjectDoor")->Parent()->SetActive(false);  // the door's own flag is still set
    Report(0);
    EXPECT_FALSE(Active("GameObjectDog"));
    Object("GameObjectDoor")->Parent()->SetActive(true);
    // The same page reported again is judged afresh, not skipped as unchanged.
    Report(0);
    EXPECT_TRUE(Active("GameObjectDog"));
    // Nothing takes it back.
    Object("GameObjectDoor")->SetActive(false);
    Report(1);
    Report(0);
    EXPECT_TRUE(Active("GameObjectDog"));
}

TEST_F(Level17Test, OnlyTheCarpetTakesTheBallAndTheMeat) {
    GameObject* carpet = engine->Find("Carpet");
    // Stops here if the scene has no carpet, since the rows below dereference it.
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
        // Each row uses the same prefab under another name, so only the name can tell ball, meat
        // and leaf apart.
        GameObject* item = engine->Instantiate(*engine->LoadTemplate("Prefabs/ItemBall"));
        item->SetName(r.item);
        EXPECT_EQ(DropUsesUp(item, r.drop), r.shown != nullptr);
        for (const char* f : {"GameObjectBall", "GameObjectMeat"})
            EXPECT_EQ(Active(f), r.shown && std::string(r.shown) == f) << f;
    }
}

TEST_F(Level17Test, ALeftLevelNoLongerListens) {
    // Without this, the same check after the scene change would pass even if the level had never
    // subscribed.
    EXPECT_TRUE(PageSwiper::TriggerPageChanged.HasSubscribers());
    engine->LoadScene("Menu");
    Frames();
    EXPECT_FALSE(PageSwiper::TriggerPageChanged.HasSubscribers());
    EXPECT_FALSE(DragDrop::TriggerItemDrop.HasSubscribers());
}

}  // namespace
}  // namespace qm::test
