#include "interaction/PageSwiper.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/Ui.h"
#include "interaction/CanvasDrag.h"

namespace qm {

void PageSwiper::Describe(Describer<PageSwiper>& d) {
    d.Private("canvas", &PageSwiper::canvas)
     .Private("rectTransform", &PageSwiper::rectTransform)
     .Private("x", &PageSwiper::x)
     .Field("page", &PageSwiper::page)
     .Field("minPage", &PageSwiper::minPage)
     .Field("maxPage", &PageSwiper::maxPage)
     .Field("Page1of2", &PageSwiper::Page1of2)
     .Field("Page2of2", &PageSwiper::Page2of2)
     .Field("Page1of3", &PageSwiper::Page1of3)
     .Field("Page2of3", &PageSwiper::Page2of3)
     .Field("Page3of3", &PageSwiper::Page3of3)
     .Static("TriggerPageChanged", &PageSwiper::TriggerPageChanged, false);
}

void PageSwiper::Awake() {
    // The strip's own rectangle first: without a canvas the strip still settles after a swipe.
    rectTransform = &Owner();
    GameObject* mainCanvas = Find("MainCanvas");
    if (!mainCanvas) return;
    canvas = mainCanvas->Get<Canvas>();

    // The first indicator shows whatever page the scene starts on.
    if (maxPage == 1) {
        Page1of2 = PlaceIndicator("Prefabs/Page1of2", *mainCanvas, true);
        Page2of2 = PlaceIndicator("Prefabs/Page2of2", *mainCanvas, false);
    } else if (maxPage == 2) {
        Page1of3 = PlaceIndicator("Prefabs/Page1of3", *mainCanvas, true);
        Page2of3 = PlaceIndicator("Prefabs/Page2of3", *mainCanvas, false);
        Page3of3 = PlaceIndicator("Prefabs/Page3of3", *mainCanvas, false);
    }
}

GameObject* PageSwiper::PlaceIndicator(const char* resourcePath, GameObject& mainCanvas, bool shown) {
    const Template* t = LoadTemplate(resourcePath);
    GameObject* indicator = t ? InstantiateUnder(*t, mainCanvas, {0, -700, 0}) : nullptr;
    if (!indicator) return nullptr;
    indicator->SetActive(shown);
    return indicator;
}

void PageSwiper::OnBeginDrag(PointerEventData& eventData) {
    // Measured from where the finger went down, not from where the drag was recognised: the
    // event system starts a drag only after a few pixels of travel, and those pixels belong to
    // the swipe. So a swipe that ends 109 px left of the press turns the page on a 1080 px
    // screen, whatever the drag threshold.
    x = eventData.pressPosition.x;
}

void PageSwiper::OnDrag(PointerEventData& eventData) {
    Vec2 at = rectTransform->AnchoredPosition();
    at.x += CanvasDelta(canvas, eventData).x;
    rectTransform->SetAnchoredPosition(at);
    // Nothing left of the first page or right of the last one ever shows.
    if (rectTransform->AnchoredPosition().x > 0) rectTransform->SetAnchoredPosition({0, 0});
    if (rectTransform->AnchoredPosition().x < maxPage * -kPageWidth)
        rectTransform->SetAnchoredPosition({maxPage * -kPageWidth, 0});
}

void PageSwiper::OnEndDrag(PointerEventData& eventData) {
    float e = eventData.position.x;
    // The screen is the game's picture: a letterboxed window's bars are not part of it.
    float w = static_cast<float>(Host().ViewportWidth() / 10);
    Vec2 from = rectTransform->AnchoredPosition();
    if (e > x + w) {
        // The finger went right: back one page, as far as minPage allows.
        if (page > minPage) {
            --page;
            StartCoroutine(SmoothMove(from, {page * -kPageWidth, 0}, 0.2f));
        }
    } else if (e < x - w) {
        if (page < maxPage) {
            ++page;
            StartCoroutine(SmoothMove(from, {page * -kPageWidth, 0}, 0.2f));
        }
    } else {
        // Too short a swipe, exactly w included: back onto the current page.
        StartCoroutine(SmoothMove(from, {page * -kPageWidth, 0}, 0.1f));
    }
    // The indicator changes as the finger lifts, before the strip has settled.
    ShowIndicators();
}

int PageSwiper::PageInView() const {
    return static_cast<int>(std::lround(-Owner().AnchoredPosition().x / kPageWidth));
}

bool PageSwiper::OnAPage() const {
    return std::fabs(Owner().AnchoredPosition().x + PageInView() * kPageWidth) < 0.5f;
}

bool PageSwiper::AtRest() const { return Owner().AnchoredPosition().x == page * -kPageWidth; }

void PageSwiper::ShowIndicators() {
    if (maxPage == 1) {
        Page1of2->SetActive(false);
        Page2of2->SetActive(false);
        if (page == 0) Page1of2->SetActive(true);
        if (page == 1) Page2of2->SetActive(true);
    } else if (maxPage == 2) {
        Page1of3->SetActive(false);
        Page2of3->SetActive(false);
        Page3of3->SetActive(false);
        if (page == 0) Page1of3->SetActive(true);
        if (page == 1) Page2of3->SetActive(true);
        if (page == 2) Page3of3->SetActive(true);
    }
}

Routine PageSwiper::SmoothMove(Vec2 startpos, Vec2 endpos, float seconds) {
    double t = 0;
    for (;;) {
        t += DeltaTime() / seconds;
        // Whole frames of a fixed clock add up to a hair off 1: that step lands on 1 exactly,
        // so it is followed by one more step, as the movement's t <= 1 rule gives.
        if (std::abs(t - 1) < 1e-6) t = 1;
        double s = std::clamp(t, 0.0, 1.0);
        s = std::clamp(s * s * (3 - 2 * s), 0.0, 1.0);
        rectTransform->SetAnchoredPosition(s >= 1 ? endpos : startpos + (endpos - startpos) * static_cast<float>(s));
        co_await Wait::nextFrame();
        // Past the end: the strip has been on the page since the step that reached it.
        if (t > 1) break;
    }
    if (TriggerPageChanged.HasSubscribers())
        TriggerPageChanged.Raise(page, [this](std::exception_ptr e) { Host().ReportError("page changed", e); });
}

}  // namespace qm
