/*
 * Turns the engine's object tree into a flat list of images and texts placed in screen pixels.
 * Builder walks each root depth first, carrying the combined transform down, and writes an item
 * for each graphic that would show. An object's own graphics come before its children's, so the
 * list runs from parent to child. The caller's list is reused between frames, which is why each
 * item's fields must be written afresh.
 */
#include "DrawList.h"

#include <algorithm>
#include <cmath>

#include "Engine.h"
#include "Ui.h"

namespace qm {

namespace {

constexpr float kDegrees = 180.f / 3.14159265358979f;

uint8_t Scale8(uint8_t v, float f) {
    // Rounds to nearest and clamps to a byte: 200 at 0.5 gives 100, and 200 at 1.5 gives 255.
    return static_cast<uint8_t>(std::clamp(std::lround(v * f), 0L, 255L));
}

// The element's rectangle under a canvas-to-screen map, as a centre, a size and an angle.
struct Placement {
    Vec2 centre, size;
    float angle = 0;
    bool flipX = false;
};

Placement Place(const Affine& m, const Rect& r, float viewportHeight) {
    Placement p;
    Vec2 c = m.Apply({r.x + r.w / 2, r.y + r.h / 2});
    // The map has y up and the list has y down: in a viewport 1080 high, y 300 becomes 780.
    p.centre = {c.x, viewportHeight - c.y};
    // The lengths of the mapped x and y axes are the scales, whatever the rotation.
    float sx = std::hypot(m.a, m.b), sy = std::hypot(m.c, m.d);
    p.size = {r.w * sx, r.h * sy};
    // A mirrored map reads its angle off the y axis, which the mirror leaves alone.
    p.flipX = m.a * m.d - m.b * m.c < 0;
    // With x scaled by -1 the x axis would read as a half turn; the y axis gives 0 and flipX
    // carries the mirror.
    float ccw = p.flipX ? std::atan2(-m.c, m.d) : std::atan2(m.b, m.a);
    p.angle = -ccw * kDegrees;  // y down on screen turns counter-clockwise into clockwise
    if (std::fabs(p.angle) < 1e-4f) p.angle = 0;
    return p;
}

bool OffViewport(const Placement& p, float w, float h) {
    // Half the diagonal reaches the corners at any angle: a 30 by 40 element has radius 25. An
    // element just outside may be kept, but a visible one is not dropped.
    float radius = std::hypot(p.size.x, p.size.y) / 2;
    return p.centre.x + radius < 0 || p.centre.y + radius < 0 || p.centre.x - radius > w || p.centre.y - radius > h;
}

class Builder {
public:
    Builder(const Engine& e, DrawList& out) : engine(e), list(out) {}

    // Items are written over the list's old ones, so their strings keep their buffers and a
    // frame like the last allocates nothing.
    void Build() {
        Affine toScreen = engine.CanvasToScreen();
        for (GameObject* root : engine.Roots()) {
            captured = root != &engine.NoticeRoot();
            // A root only supplies its transform; drawing starts with its children.
            Walk(*root, toScreen.Then(root->LocalToCanvas()));
        }
        // Drops what is left of a longer earlier frame: five items then and three now leaves
        // three.
        list.resize(used);
    }

private:
    void Walk(const GameObject& parent, const Affine& parentM) {
        for (auto& child : parent.Children()) {
            const GameObject& o = *child;
            // Skipping an object here skips everything below it as well.
            if (!o.ActiveSelf() || o.Destroying()) continue;
            Vec3 lp = o.LocalPosition();
            Affine m = parentM.Then(Affine::Trs({lp.x, lp.y}, o.rect.localRotation, {o.rect.localScale.x, o.rect.localScale.y}));
            AddGraphics(o, m);
            Walk(o, m);
        }
    }

    void AddGraphics(const GameObject& o, const Affine& m) {
        const Button* button = o.Get<Button>();
        float shade = button && button->Pressed() ? kPressedShade : 1.f;
        Placement p;
        bool placed = false;
        for (auto& c : o.Components()) {
            auto* g = dynamic_cast<const Graphic*>(c.get());
            if (!g) continue;
            // Worked out at the first graphic and shared by the rest, so objects without graphics
            // cost no placement.
            if (!placed) {
                p = Place(m, o.LocalRect(), static_cast<float>(engine.ViewportHeight()));
                placed = true;
            }
            // The placement holds for all of the object's graphics, so none can show. Its children
            // are still walked, since they may lie elsewhere.
            if (p.size.x <= 0 || p.size.y <= 0) return;
            if (OffViewport(p, static_cast<float>(engine.ViewportWidth()), static_cast<float>(engine.ViewportHeight()))) return;

            // The slot is claimed only by the increment at the end of the loop, so a graphic
            // skipped after this point leaves it for the next one to overwrite.
            if (used == list.size()) list.emplace_back();
            DrawItem& item = list[used];
            item.captured = captured;
            item.centre = p.centre;
            item.size = p.size;
            item.angle = p.angle;
            item.flipX = p.flipX;
            float alpha = std::clamp(g->Alpha(), 0.f, 1.f);
            item.color = g->color;
            item.color.a = Scale8(g->color.a, alpha);
            if (item.color.a == 0) continue;

            if (auto* image = dynamic_cast<const Image*>(g)) {
                // Only the colour channels are shaded, so a pressed button's image changes tone
                // without turning more transparent, and text keeps its colour.
                item.color.r = Scale8(item.color.r, shade);
                item.color.g = Scale8(item.color.g, shade);
                item.color.b = Scale8(item.color.b, shade);
                item.kind = image->sprite.empty() ? DrawKind::Fill : DrawKind::Sprite;
                item.sprite = image->sprite;
                item.preserveAspect = image->preserveAspect;
                // The slot may have held a text last frame, so the text fields are reset too.
                item.text.clear();
                item.fontPx = 0;
                item.align = HAlign::Center;
                item.valign = VAlign::Middle;
                item.bold = false;
            } else if (auto* text = dynamic_cast<const Text*>(g)) {
                if (text->text.empty()) continue;
                item.kind = DrawKind::Text;
                item.sprite.clear();
                item.preserveAspect = false;
                // Assigned in place when short enough, as nearly every label is: no allocation.
                if (text->text.size() <= Text::kMaxLength) item.text = text->text;
                else item.text = Text::Clipped(text->text);
                // Text follows the vertical scale: size 20 under a y scale of 1.5 is 30 pixels.
                // Below one pixel it is left out.
                item.fontPx = text->fontSize * std::hypot(m.c, m.d);
                if (item.fontPx < 1) continue;
                item.align = ParseHAlign(text->align);
                item.valign = ParseVAlign(text->valign);
                item.bold = text->bold;
            } else {
                continue;
            }
            ++used;
        }
    }

    const Engine& engine;
    DrawList& list;
    size_t used = 0;
    bool captured = true;  // of the root being walked
};

}  // namespace

// An unknown word falls back to centre here, and to middle in ParseVAlign, rather than failing.
HAlign ParseHAlign(const std::string& s) {
    if (s == "left") return HAlign::Left;
    if (s == "right") return HAlign::Right;
    return HAlign::Center;
}

VAlign ParseVAlign(const std::string& s) {
    if (s == "top") return VAlign::Top;
    if (s == "bottom") return VAlign::Bottom;
    return VAlign::Middle;
}

void BuildDrawList(const Engine& engine, DrawList& out) { Builder(engine, out).Build(); }

// Starts from an empty list on each call, so it gets none of the buffer reuse of the overload
// above.
DrawList BuildDrawList(const Engine& engine) {
    DrawList list;
    BuildDrawList(engine, list);
    return list;
}

}  // namespace qm
