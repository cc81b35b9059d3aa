#pragma once
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "ItemRoom.h"
#include "interaction/PageSwiper.h"

namespace qm::test {

// Hears the page reports as a level controller would, noting each with the frame it came in
// and where the strip stood then.
class PageRecorder : public Component {
public:
    struct Heard {
        int page;
        long long frame;
        float stripX;
    };
    static inline std::vector<Heard>* journal = nullptr;

    static void Describe(Describer<PageRecorder>&) {}
    void OnEnable() override { PageSwiper::TriggerPageChanged.Subscribe(this, &PageRecorder::Changed); }
    void OnDisable() override { PageSwiper::TriggerPageChanged.Unsubscribe(this, &PageRecorder::Changed); }

private:
    void Changed(int page) {
        GameObject* strip = Host().Find("Strip");
        if (journal) journal->push_back({page, Host().FrameCount(), strip ? strip->AnchoredPosition().x : 0});
    }
};

// Counts the clicks of a button bound to it.
class ClickCounter : public Component {
public:
    int clicks = 0;
    static void Describe(Describer<ClickCounter>& d) { d.Private("clicks", &ClickCounter::clicks).Handler("Hit", &ClickCounter::Hit); }
    void Hit() { ++clicks; }
};

// A three-page room, in canvas units (origin at the centre, y up), drawn back to front:
//
//   MainCanvas
//   ├── Strip        PageSwiper, maxPage from the test (2 unless it says otherwise)
//   │   ├── Page0    1080×1920 at (0, 0)
//   │   │   ├── Button  300×200 at (-250, 500): Button -> Rules ClickCounter.Hit
//   │   │   ├── Pebble  200×200 at (250, 500): Dragable, no physics body
//   │   │   ├── Door    300×400 at (-250, -300): Door over its Closed / Open (hidden) pictures
//   │   │   ├── Lamp    200×200 at (250, -300): PointerDown -> Light
//   │   │   └── Light   hidden
//   │   ├── Page1    at (1080, 0)
//   │   └── Page2    at (2160, 0)
//   └── Inventory    1080×200 at (0, -860): the bar, empty
//   Rules            PageRecorder, ClickCounter
inline std::string SwiperRoom(const std::string& swiperFields = R"("maxPage": 2)", const std::string& canvasName = "MainCanvas") {
    return R"({"objects": [
  {"name": ")" + canvasName + R"(", "rect": {"stretch": true}, "components": [{"type": "Canvas"}], "children": [
    {"name": "Strip", "components": [{"type": "PageSwiper", )" + swiperFields + R"(}], "children": [
      {"name": "Page0", "rect": {"size": [1080, 1920]}, "components": [{"type": "Image"}], "children": [
        {"name": "Button", "rect": {"pos": [-250, 500], "size": [300, 200]},
         "components": [{"type": "Image"}, {"type": "Button", "onClick": [{"target": "Rules", "call": "ClickCounter.Hit"}]}]},
        {"name": "Pebble", "rect": {"pos": [250, 500], "size": [200, 200]},
         "components": [{"type": "Image"}, {"type": "CanvasGroup"}, {"type": "Dragable"}]},
        {"name": "Door", "rect": {"pos": [-250, -300], "size": [300, 400]},
         "components": [{"type": "Image"}, {"type": "Door", "DoorClose": ")" + canvasName + R"(/Strip/Page0/Door/Closed",
                                                             "DoorOpen": ")" + canvasName + R"(/Strip/Page0/Door/Open"}],
         "children": [{"name": "Closed", "rect": {"stretch": true}, "components": [{"type": "Image"}]},
                      {"name": "Open", "active": false, "rect": {"stretch": true}, "components": [{"type": "Image"}]}]},
        {"name": "Lamp", "rect": {"pos": [250, -300], "size": [200, 200]},
         "components": [{"type": "Image"}, {"type": "PointerDown", "GameObject": ")" + canvasName + R"(/Strip/Page0/Light"}]},
        {"name": "Light", "active": false, "components": [{"type": "Image"}]}]},
      {"name": "Page1", "rect": {"pos": [1080, 0], "size": [1080, 1920]}, "components": [{"type": "Image"}]},
      {"name": "Page2", "rect": {"pos": [2160, 0], "size": [1080, 1920]}, "components": [{"type": "Image"}]}]},
    {"name": "Inventory", "rect": {"pos": [0, -860], "size": [1080, 200]}, "components": [{"type": "Image"}]}]},
  {"name": "Rules", "components": [{"type": "PageRecorder"}, {"type": "ClickCounter"}]}]})";
}

class SwiperTest : public ItemTest {
protected:
    void SetUp() override {
        ItemTest::SetUp();
        registry.Add<PageRecorder>("PageRecorder");
        registry.Add<ClickCounter>("ClickCounter");
        PageRecorder::journal = &heard;
    }
    void TearDown() override {
        ItemTest::TearDown();
        PageRecorder::journal = nullptr;
    }

    GameObject& Strip() const { return *Named("Strip"); }
    PageSwiper& Swiper() const { return *Strip().Get<PageSwiper>(); }
    float StripX() const { return Strip().AnchoredPosition().x; }

    // From a point in viewport pixels: a press, moves of stepPx each frame until dx pixels are
    // covered, and the release there, each in a frame of its own. `during` runs after every
    // frame of the drag.
    void SwipePx(Vec2 from, float dx, float stepPx = 12, const std::function<void()>& during = {}) {
        Press(from);
        Vec2 at = from;
        float moved = 0, dir = dx < 0 ? -1.f : 1.f;
        while (std::abs(moved) < std::abs(dx)) {
            moved += dir * std::min(stepPx, std::abs(dx) - std::abs(moved));
            Vec2 next{from.x + moved, from.y};
            MoveTo(at, next, 1);
            at = next;
            if (during) during();
        }
        Release({from.x + dx, from.y});
    }
    // From a canvas point of the page in view, by dx canvas units.
    void Swipe(Vec2 from, float dx) { SwipePx(Pixel(from), dx * engine->ScaleFactor()); }
    // Lets the strip settle and its report arrive.
    void Settle() { Frames(30); }

    std::vector<PageRecorder::Heard> heard;
};

}  // namespace qm::test
