#pragma once
#include <string>
#include <vector>

#include "Component.h"
#include "Registry.h"

namespace qm {

// Marks the root of a UI tree; its scale factor turns pointer pixels into canvas units.
class Canvas : public Component {
public:
    static void Describe(Describer<Canvas>&) {}
    float ScaleFactor() const;
};

// Anything drawn: a tint and a display alpha on top of it, which may fade over time.
class Graphic : public Component {
public:
    Color32 color;             // tint
    bool raycastTarget = true;  // found by pointer hit tests

    float Alpha() const { return alpha; }
    void SetAlpha(float a) { alpha = a; fadeDuration = 0; }
    // Fades the display alpha from its current value to target over duration seconds of game time.
    void CrossFadeAlpha(float target, double duration);
    void AdvanceAnimation(double dt) override;

protected:
    template <class Self>
    static void DescribeGraphic(Describer<Self>& d) {
        d.Field("color", &Graphic::color).Field("raycastTarget", &Graphic::raycastTarget)
         .Private("alpha", &Graphic::alpha);
    }

private:
    float alpha = 1;
    float fadeFrom = 1, fadeTo = 1;
    double fadeDuration = 0, fadeElapsed = 0;
    long long fadeFrame = -1;  // the frame the fade began in counts as its time zero
};

class Image : public Graphic {
public:
    std::string sprite;  // path under assets/art; empty draws a flat rectangle in the tint
    bool preserveAspect = false;
    static void Describe(Describer<Image>& d);
};

class Text : public Graphic {
public:
    std::string text;
    float fontSize = 48;      // canvas units
    std::string align = "center";  // left | center | right
    std::string valign = "middle"; // top | middle | bottom
    bool bold = false;
    Text() { raycastTarget = false; }  // labels never swallow taps meant for their button
    static void Describe(Describer<Text>& d);

    // Longer than any label needs; scene text past it is cut at load (and reported), text set
    // later is drawn only this far.
    static constexpr size_t kMaxLength = 2000;
    // text, cut to kMaxLength bytes on a whole character.
    static std::string Clipped(const std::string& text);
    void Awake() override;
};

// One button-bound call: a handler of the first component of a type on a target object.
struct Binding {
    Ref<GameObject> target;
    const TypeInfo* type = nullptr;
    const HandlerInfo* handler = nullptr;
    HandlerArg arg;
};

class Button : public Component, public IPointerDown, public IPointerUp, public IPointerClick {
public:
    std::vector<Binding> onClick;
    static void Describe(Describer<Button>& d);

    void OnPointerDown(PointerEventData&) override { pressed = true; }
    void OnPointerUp(PointerEventData&) override { pressed = false; }
    void OnPointerClick(PointerEventData&) override;
    void OnDisable() override { pressed = false; }
    bool Pressed() const { return pressed; }  // drawn a little darker
    void Invoke();

private:
    bool pressed = false;
};

// When blocksRaycasts is off, the element and its children are transparent to hit tests.
class CanvasGroup : public Component {
public:
    bool blocksRaycasts = true;
    static void Describe(Describer<CanvasGroup>& d) { d.Field("blocksRaycasts", &CanvasGroup::blocksRaycasts); }
};

namespace detail {
template <>
struct FieldCodec<std::vector<Binding>> {
    static FieldValue Show(const std::vector<Binding>&) { return {}; }
    static void Read(std::vector<Binding>& v, const nlohmann::json& j, RefResolver& r);
};
}  // namespace detail

}  // namespace qm
