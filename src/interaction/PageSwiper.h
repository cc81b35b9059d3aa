#pragma once
#include "engine/Component.h"
#include "engine/Registry.h"
#include "engine/StaticEvent.h"

namespace qm {

class Canvas;

// The strip of a room that is wider than the screen: pages 1080 wide stand side by side, the
// strip follows the finger sideways, and at the end of a swipe it settles on the next page, the
// previous one or the current one. A small indicator shows the page; the page is reported
// through TriggerPageChanged once the strip has come to rest.
class PageSwiper : public Component, public IBeginDrag, public IDrag, public IEndDrag {
public:
    // The event's signature: the page the strip came to rest on, counted from 0.
    using PageChanged = void(int page);
    // Shared by all swipers of all scenes; the current level's controller listens while it is active.
    static inline StaticEvent<PageChanged> TriggerPageChanged;

    static constexpr float kPageWidth = 1080;

    int page = 0;
    int minPage = 0;
    int maxPage = 1;  // the highest page index; 1 and 2 also pick the indicator set
    Ref<GameObject> Page1of2, Page2of2;
    Ref<GameObject> Page1of3, Page2of3, Page3of3;

    static void Describe(Describer<PageSwiper>& d);

    void Awake() override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;

    // The page nearest to where the strip stands now, mid-swipe or settling included.
    int PageInView() const;
    // The strip stands on a page, not between two (a finger may still hold it there).
    bool OnAPage() const;
    // The strip stands exactly on `page`: no settle still to come.
    bool AtRest() const;

private:
    GameObject* PlaceIndicator(const char* resourcePath, GameObject& mainCanvas, bool shown);
    void ShowIndicators();
    Routine SmoothMove(Vec2 startpos, Vec2 endpos, float seconds);

    Ref<Canvas> canvas;
    Ref<GameObject> rectTransform;
    float x = 0;  // the finger's screen x where the current drag began
};

}  // namespace qm
