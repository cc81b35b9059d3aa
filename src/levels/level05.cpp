#include <charconv>
#include <string>

#include "flow/LevelShell.h"
#include "interaction/CanvasDrag.h"
#include "levels/registry.h"
#include "engine/Log.h"
#include "engine/Ui.h"

namespace qm {

// The study: the dog sits behind the bookcase, which slides along the wall. The blanket heap
// on the rug looks like a hiding place and is the wrong choice.
class Level5 : public StandardLevel {
public:
    static void Describe(Describer<Level5>& d) { DescribeShell(d, {.dogOnClick = true, .gameOverOnClick = true}); }
};

// Slides sideways with the finger between two stops; vertical finger movement is ignored.
class Level5Bookcase : public Component, public IBeginDrag, public IDrag, public IEndDrag {
public:
    static void Describe(Describer<Level5Bookcase>& d) {
        d.Private("canvas", &Level5Bookcase::canvas).Private("rectTransform", &Level5Bookcase::rectTransform);
    }

    void Awake() override {
        canvas = RequireMainCanvas(Host());
        rectTransform = &Owner();
    }

    // Empty, but they keep the drag on the bookcase.
    void OnBeginDrag(PointerEventData&) override {}
    void OnEndDrag(PointerEventData&) override {}

    void OnDrag(PointerEventData& eventData) override {
        Vec2 position = rectTransform->AnchoredPosition();
        position.x += CanvasDelta(canvas, eventData).x;
        rectTransform->SetAnchoredPosition(position);
        Logger().Info(Decimal(position.x), "bookcase x");
        // At a stop the bookcase also settles on the floor line.
        if (rectTransform->AnchoredPosition().x < 186) rectTransform->SetAnchoredPosition({186, 209});
        if (rectTransform->AnchoredPosition().x > 768) rectTransform->SetAnchoredPosition({768, 209});
    }

private:
    // The shortest text that reads back as the same number: "186", "412.5".
    static std::string Decimal(float x) {
        char text[32];
        auto end = std::to_chars(text, text + sizeof text, x).ptr;
        return std::string(text, end);
    }

    Ref<Canvas> canvas;
    Ref<GameObject> rectTransform;
};

void RegisterLevel5(Registry& r) {
    r.Add<Level5>("Level5");
    r.Add<Level5Bookcase>("Level5Bookcase");
}

}  // namespace qm
