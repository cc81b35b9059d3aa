#pragma once
#include "engine/Screen.h"

namespace qm {

class Renderer;

// The engine's screen: the viewport as the renderer last drew it, windowed or headless.
class FrameCapture final : public Screen {
public:
    explicit FrameCapture(Renderer& renderer) : renderer(renderer) {}
    int Width() const override;
    int Height() const override;
    bool ReadPixels(RgbImage& out) override;
    bool EncodePng(const RgbImage& image, std::vector<uint8_t>& out, std::string& error) override;

private:
    Renderer& renderer;
};

}  // namespace qm
