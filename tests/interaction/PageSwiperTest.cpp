// The page strip: where a swipe is measured from, how it settles and when it reports, what it
// never shows, its indicators, and which swipes it never hears of. Played through the event
// system on the three-page fixture room with the game's own indicator templates.

#include <filesystem>
#include <set>

#include "SwiperFixture.h"

namespace qm::test {
namespace {

constexpr float kDt = 1 / 60.f;
// The middle of the 1080 × 1920 screen, in pixels.
constexpr Vec2 kMiddle{540, 960};

float SmoothStep(float t) {
    float s = std::clamp(t, 0.f, 1.f);
    return s * s * (3 - 2 * s);
}

// Starts the room on `page` with the strip where that page is in view.
class PageSwiperTest : public SwiperTest {
protected:
    void BootOnPage(int page, const std::string& more = "", int w = 1080, int h = 1920) {
        Boot(SwiperRoom(R"("maxPage": 2, "page": )" + std::to_string(page) + more), w, h);
        Strip().SetAnchoredPosition({page * -1080.f, 0});
    }
    GameObject* Indicator(int page) const {
        const Ref<GameObject>* set[] = {&Swiper().Page1of3, &Swiper().Page2of3, &Swiper().Page3of3};
        return set[page]->Get();
    }
    int ShownIndicators() const {
        int n = 0;
        for (int p = 0; p < 3; ++p) n += Indicator(p)->ActiveSelf();
        return n;
    }
};

TEST_F(PageSwiperTest, TheThresholdIsATenthOfTheScreenWidthFromWhereTheFingerWentDown) {
    struct Row {
        const char* what;
        int width, height;
        int startPage;
        float dxPx;
        float stepPx;
        int page;
    } rows[] = {
        {"1080 px: exactly 108 left springs back", 1080, 1920, 0, -108, 12, 0},
        {"1080 px: 109 left turns the page", 1080, 1920, 0, -109, 12, 1},
        // The first five pixels go by before the drag is recognised; they still count.
        {"1080 px: 109 left in 1 px steps", 1080, 1920, 0, -109, 1, 1},
        {"1080 px: exactly 108 right springs back", 1080, 1920, 1, 108, 12, 1},
        {"1080 px: 109 right goes back a page", 1080, 1920, 1, 109, 1, 0},
        {"1439 px: 143 (1439 / 10, truncated) springs back", 1439, 2558, 0, -143, 12, 0},
        {"1439 px: 144 turns the page", 1439, 2558, 0, -144, 12, 1},
        // Truncated, not 143.9: a finger that stops between the two turns the page.
        {"1439 px: 143.5 turns the page", 1439, 2558, 0, -143.5f, 12, 1},
        {"540 px: 54 springs back", 540, 960, 0, -54, 12, 0},
        {"540 px: 55 turns the page", 540, 960, 0, -55, 12, 1},
    };
    for (auto& r : rows) {
        SCOPED_TRACE(r.what);
        heard.clear();
        BootOnPage(r.startPage, "", r.width, r.height);
        SwipePx({r.width / 2.f, r.height / 2.f}, r.dxPx, r.stepPx);
        EXPECT_EQ(Swiper().page, r.page);
        // The indicator follows as the finger lifts, while the strip is still on its way.
        EXPECT_TRUE(Indicator(r.page)->ActiveSelf());
        EXPECT_EQ(ShownIndicators(), 1);
        EXPECT_NE(StripX(), r.page * -1080.f);
        Settle();
        EXPECT_EQ(Strip().AnchoredPosition(), (Vec2{r.page * -1080.f, 0}));
        ASSERT_EQ(heard.size(), 1u);
        EXPECT_EQ(heard[0].page, r.page);
        engine.reset();
    }
}

// A settle is the smooth-step from where the finger left the strip, one step per frame from the
// release on; it lands exactly on the page, takes one more step there (t is then exactly 1) and
// the report comes one frame after that step.
TEST_F(PageSwiperTest, ASettleEasesOntoThePageAndReportsOneFrameAfterArriving) {
    struct Row {
        const char* what;
        float dx;
        float seconds;
        int page;
    } rows[] = {
        {"page change", -300, 0.2f, 1},
        {"spring-back", -100, 0.1f, 0},
        {"spring-back of a finger that came back to its start", 0, 0.1f, 0},
    };
    for (auto& r : rows) {
        SCOPED_TRACE(r.what);
        heard.clear();
        BootOnPage(0);
        if (r.dx == 0) {
            // Out and back to the press point: a drag, but no travel.
            Press(kMiddle);
            Vec2 at = kMiddle;
            for (float x : {520.f, 480.f, 520.f, 540.f}) {
                MoveTo(at, {x, kMiddle.y}, 1);
                at = {x, kMiddle.y};
            }
            Release(kMiddle);
        } else {
            SwipePx(kMiddle, r.dx);
        }
        const float start = r.dx;  // the strip followed the finger exactly (scale 1)
        const float end = r.page * -1080.f;
        const long long release = engine->FrameCount();
        const int steps = static_cast<int>(std::lround(r.seconds / kDt));
        for (int k = 1; k <= steps + 3; ++k) {
            SCOPED_TRACE("step " + std::to_string(k));
            float want = start + (end - start) * SmoothStep(k * kDt / r.seconds);
            EXPECT_NEAR(StripX(), want, 0.01f);
            if (k >= steps) {
                EXPECT_EQ(StripX(), end);
            }
            EXPECT_EQ(Strip().AnchoredPosition().y, 0);
            if (k <= steps + 1) {
                EXPECT_TRUE(heard.empty());
            }
            Frames();
        }
        ASSERT_EQ(heard.size(), 1u);
        EXPECT_EQ(heard[0].page, r.page);
        EXPECT_EQ(heard[0].frame, release + steps + 1);  // two frames after the one that arrived
        EXPECT_EQ(heard[0].stripX, end);
        engine.reset();
    }
}

TEST_F(PageSwiperTest, SwipesPastTheEndsOrBelowMinPageStartNothingAndReportNothing) {
    struct Row {
        const char* what;
        int startPage;
        std::string more;
        float dx;
        float lowest, highest;  // the strip's x during the drag
        float leftAt;
        int width = 1080, height = 1920;
    } rows[] = {
        {"right on page 0: held at x = 0", 0, "", 300, 0, 0, 0},
        {"left on the last page: held there", 2, "", -300, -2160, -2160, -2160},
        {"right below minPage: dragged, then left where it was let go", 1, R"(, "minPage": 1)", 300, -1068, -780, -780},
        // Half the pixels on a half-size screen: the strip follows in canvas units.
        {"the same at 540 px", 1, R"(, "minPage": 1)", 150, -1056, -780, -780, 540, 960},
    };
    for (auto& r : rows) {
        SCOPED_TRACE(r.what);
        heard.clear();
        BootOnPage(r.startPage, r.more, r.width, r.height);
        float lowest = 1e9, highest = -1e9;
        bool yStayed = true;
        SwipePx({r.width / 2.f, r.height / 2.f}, r.dx, 12, [&] {
            lowest = std::min(lowest, StripX());
            highest = std::max(highest, StripX());
            yStayed = yStayed && Strip().AnchoredPosition().y == 0;
        });
        EXPECT_FLOAT_EQ(lowest, r.lowest);
        EXPECT_FLOAT_EQ(highest, r.highest);
        EXPECT_TRUE(yStayed);
        EXPECT_EQ(Swiper().page, r.startPage);
        Frames(60);
        EXPECT_FLOAT_EQ(StripX(), r.leftAt);
        EXPECT_TRUE(heard.empty());
        EXPECT_TRUE(Indicator(r.startPage)->ActiveSelf());
        engine.reset();
    }
}

TEST_F(PageSwiperTest, ASwipeDuringASettleMovesTheStripTooAndEachSettleReportsThePageAtItsEnd) {
    BootOnPage(0);
    SwipePx(kMiddle, -300);
    Frames(3);
    // A quick one, over before the first settle is: both write the strip on every frame until
    // each is done, and the later one ends last.
    SwipePx(kMiddle, -300, 100);
    EXPECT_EQ(Swiper().page, 2);
    EXPECT_TRUE(Indicator(2)->ActiveSelf());
    Settle();
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0].page, 2);
    EXPECT_EQ(heard[1].page, 2);
    EXPECT_LT(heard[0].frame, heard[1].frame);
    EXPECT_EQ(Strip().AnchoredPosition(), (Vec2{-2160, 0}));
    engine.reset();

    // A slow one that outlasts the settle: the settle writes the strip on each of its frames,
    // after the finger's move of that frame; once it has arrived, the finger takes the strip
    // on from the page.
    heard.clear();
    BootOnPage(0);
    SwipePx(kMiddle, -300);
    Frames(2);
    int movesAfterArrival = 0, moves = 0;
    float stripBeforeRelease = 0;
    SwipePx(kMiddle, -120, 6, [&] {
        ++moves;
        movesAfterArrival += !heard.empty();
        stripBeforeRelease = StripX();
    });
    EXPECT_GT(movesAfterArrival, 0);
    EXPECT_LT(movesAfterArrival, moves);
    EXPECT_FLOAT_EQ(stripBeforeRelease, -1080 - 6.f * movesAfterArrival);
    EXPECT_EQ(Swiper().page, 2);
    Settle();
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0].page, 1);
    EXPECT_EQ(heard[1].page, 2);
    EXPECT_EQ(Strip().AnchoredPosition(), (Vec2{-2160, 0}));
}

TEST_F(PageSwiperTest, MaxPageChoosesTheIndicatorSetAndOtherValuesGetNone) {
    struct Row {
        const char* fields;
        std::vector<std::string> shown, hidden;
    } rows[] = {
        {R"("maxPage": 1)", {"Page1of2(Clone)"}, {"Page2of2(Clone)"}},
        {R"("maxPage": 2, "page": 2)", {"Page1of3(Clone)"}, {"Page2of3(Clone)", "Page3of3(Clone)"}},
        {R"("maxPage": 0)", {}, {}},
        {R"("maxPage": 3)", {}, {}},
        {R"("maxPage": -1)", {}, {}},
    };
    for (auto& r : rows) {
        SCOPED_TRACE(r.fields);
        Boot(SwiperRoom(r.fields));
        std::vector<std::string> shown, hidden;
        std::set<std::string> sprites;  // each indicator its own picture
        for (auto& c : Named("MainCanvas")->Children()) {
            if (c->Name().rfind("Page", 0) != 0) continue;
            (c->ActiveSelf() ? shown : hidden).push_back(c->Name());
            EXPECT_EQ(c->LocalPosition(), (Vec3{0, -700, 0}));
            EXPECT_EQ(c->LocalScale(), (Vec3{1, 1, 1}));
            Image* image = c->Get<Image>();
            ASSERT_TRUE(image) << c->Name();
            // Swipes that start over the indicator still reach the strip.
            EXPECT_FALSE(image->raycastTarget);
            EXPECT_TRUE(std::filesystem::is_regular_file(engine->AssetPath("art/" + image->sprite))) << image->sprite;
            sprites.insert(image->sprite);
        }
        EXPECT_EQ(shown, r.shown);
        EXPECT_EQ(hidden, r.hidden);
        EXPECT_EQ(sprites.size(), shown.size() + hidden.size());
        engine.reset();
    }

    // Without indicators the strip still swipes, settles and reports.
    Boot(SwiperRoom(R"("maxPage": 3)"));
    for (int i = 0; i < 3; ++i) {
        SwipePx(kMiddle, -200);
        Settle();
    }
    EXPECT_EQ(Strip().AnchoredPosition(), (Vec2{-3240, 0}));
    ASSERT_EQ(heard.size(), 3u);
    EXPECT_EQ(heard.back().page, 3);
}

TEST_F(PageSwiperTest, WithoutAMainCanvasThereAreNoIndicatorsAndTheStripStillSettles) {
    Boot(SwiperRoom(R"("maxPage": 1)", "Room"));
    EXPECT_FALSE(Swiper().Page1of2);
    EXPECT_FALSE(Named("Page1of2(Clone)"));
    SwipePx(kMiddle, -300);
    EXPECT_EQ(Swiper().page, 1);
    Settle();
    EXPECT_EQ(Strip().AnchoredPosition(), (Vec2{-1080, 0}));
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_FALSE(Logged("failed"));
}

// Where the finger goes down decides who hears the drag: the strip hears only drags that start
// on something that does not handle drags itself.
TEST_F(PageSwiperTest, OnlyDragsThatStartOnPlainPageContentMoveTheStrip) {
    struct Row {
        const char* where;
        Vec2 from;
        bool stripMoves;
        bool lightShown;
        bool doorOpen;
    } rows[] = {
        {"the page itself", {0, 0}, true, false, false},
        {"a button: the swipe cancels its click", {-250, 500}, true, false, false},
        {"a free-drag object", {250, 500}, false, false, false},
        {"a door: it opens on the press and keeps the drag", {-250, -300}, false, false, true},
        {"a press widget: it acts on the press, the swipe goes on", {250, -300}, true, true, false},
        {"an inventory item", {-400, -860}, false, false, false},
    };
    for (auto& r : rows) {
        SCOPED_TRACE(r.where);
        Boot(SwiperRoom());
        PickUpQuietly("Meat");
        heard.clear();
        Vec3 pebble = Named("Pebble")->LocalPosition();
        Swipe(r.from, -300);
        Settle();
        EXPECT_EQ(Swiper().page, r.stripMoves ? 1 : 0);
        EXPECT_EQ(StripX(), r.stripMoves ? -1080 : 0);
        EXPECT_EQ(heard.size(), r.stripMoves ? 1u : 0u);
        EXPECT_EQ(Named("Rules")->Get<ClickCounter>()->clicks, 0);
        EXPECT_EQ(Named("Light")->ActiveSelf(), r.lightShown);
        EXPECT_EQ(Named("Open")->ActiveSelf(), r.doorOpen);
        EXPECT_EQ(Named("Closed")->ActiveSelf(), !r.doorOpen);
        if (r.from == Vec2{250, 500}) {
            EXPECT_EQ(Named("Pebble")->LocalPosition().x, pebble.x - 300);
        }
        engine.reset();
    }

    // A plain tap on the button still clicks it, and moves nothing.
    Boot(SwiperRoom());
    Tap(*Named("Button"));
    Settle();
    EXPECT_EQ(Named("Rules")->Get<ClickCounter>()->clicks, 1);
    EXPECT_EQ(StripX(), 0);
    EXPECT_TRUE(heard.empty());
}

}  // namespace
}  // namespace qm::test
