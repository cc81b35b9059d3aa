#pragma once
#include <string>
#include <vector>

#include "Math.h"

namespace qm {

class Engine;

enum class DrawKind { Fill, Sprite, Text };
enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };

// One thing to draw, in viewport pixels (origin top-left, y down), so the renderer needs
// nothing of the scene tree. Two equal lists give the same picture.
struct DrawItem {
    DrawKind kind = DrawKind::Fill;
    Vec2 centre;           // of the element's rectangle
    Vec2 size;             // pixels, before rotation
    float angle = 0;       // degrees, clockwise on screen
    bool flipX = false;    // mirrored by a negative scale
    Color32 color;         // tint, with the display alpha and a pressed button's shade folded in

    std::string sprite;    // Sprite: path under art/
    bool preserveAspect = false;

    std::string text;      // Text
    float fontPx = 0;
    HAlign align = HAlign::Center;
    VAlign valign = VAlign::Middle;
    bool bold = false;

    bool captured = true;  // false: on screen only, never in a screenshot or a share

    bool operator==(const DrawItem&) const = default;
};

using DrawList = std::vector<DrawItem>;

// How much darker a pressed button's image is drawn.
constexpr float kPressedShade = 0.8f;

// Everything the engine shows, back to front: every root in order, parents before children,
// objects not active in the scene left out, nothing that is invisible or off the viewport.
DrawList BuildDrawList(const Engine& engine);
// The same into a list kept from frame to frame, reusing its items' storage.
void BuildDrawList(const Engine& engine, DrawList& out);

HAlign ParseHAlign(const std::string& s);
VAlign ParseVAlign(const std::string& s);

}  // namespace qm
