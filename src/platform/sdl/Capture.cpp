/*
 * Forwards screen size and pixel reads to the renderer, and PNG encoding to the free function.
 */
#include "Capture.h"

#include "Png.h"
#include "Renderer.h"

namespace qm {

int FrameCapture::Width() const { return renderer.Layout().w; }
int FrameCapture::Height() const { return renderer.Layout().h; }
bool FrameCapture::ReadPixels(RgbImage& out) { return renderer.ReadBack(out); }
bool FrameCapture::EncodePng(const RgbImage& image, std::vector<uint8_t>& out, std::string& error) {
    // Without qm:: the name would find this member instead.
    return qm::EncodePng(image, out, error);
}

}  // namespace qm
