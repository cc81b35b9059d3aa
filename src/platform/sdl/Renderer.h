#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/Capture.h"
#include "platform/Math.h"

namespace qm {

class Engine;
class Log;
class Painter;
class Rasters;

enum class DrawKind { Fill, Sprite, Label };
enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };

// One element to draw, already in viewport pixels (origin top-left, y down).
struct DrawOp {
    DrawKind kind = DrawKind::Fill;
    Vec2 center;             // of the element's rectangle
    Vec2 size;               // the rectangle before rotation
    float angle = 0;         // degrees, clockwise on screen
    bool mirrored = false;   // flipped top to bottom before the rotation (a negative scale)
    Color32 color;           // tint; its alpha already includes the display alpha
    std::string sprite;      // Sprite: path under assets/art
    bool preserveAspect = false;
    std::string text;        // Label
    float fontPx = 0;
    bool bold = false;
    HAlign align = HAlign::Center;
    VAlign valign = VAlign::Middle;
};

// What one frame shows, back to front.
struct DisplayList {
    int width = 0, height = 0;  // the viewport it was recorded for
    std::vector<DrawOp> ops;
};

// Walks every root in drawing order: parents before children, siblings in order, inactive
// subtrees and invisible graphics left out.
DisplayList RecordFrame(const Engine& engine);

// Draws the engine's UI tree. Recording a frame is cheap; pixels are made only when the window
// presents or someone reads the screen, from the same display list and the same painting code,
// so a headless capture shows exactly what a window would.
class Renderer : public Screen {
public:
    // The log must outlive the renderer (one renderer per launch of the game).
    Renderer(std::string artDir, Log& log);
    ~Renderer() override;

    // Called once per frame, between the frame's updates and its end-of-frame routines.
    void Record(const Engine& engine);
    const DisplayList& Frame() const { return frame; }

    // Paints the last recorded frame through a painter (the window's, or the capture's).
    void PaintWith(Painter& painter);

    int Width() const override { return frame.width; }
    int Height() const override { return frame.height; }
    bool ReadPixels(RgbImage& out) override;
    bool EncodePng(const RgbImage& image, std::vector<uint8_t>& out, std::string& error) override;

private:
    struct Capture;
    DisplayList frame;
    std::unique_ptr<Rasters> rasters;
    std::unique_ptr<Capture> capture;  // an offscreen software canvas, made at the first read
    Log& log;
};

}  // namespace qm
