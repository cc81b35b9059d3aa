#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace qm {

// The canvas every scene is authored on, portrait, in canvas units; the window letterboxes it.
inline constexpr int kCanvasUnitsWide = 1080, kCanvasUnitsHigh = 1920;

// 24-bit RGB, rows top to bottom.
struct RgbImage {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;
};

// The drawn frame, as the renderer can hand it back.
struct Screen {
    virtual int Width() const = 0;   // pixels
    virtual int Height() const = 0;
    virtual bool ReadPixels(RgbImage& out) = 0;  // the whole viewport, as last drawn
    virtual bool EncodePng(const RgbImage& image, std::vector<uint8_t>& out, std::string& error) = 0;
    virtual ~Screen() = default;
};

}  // namespace qm
