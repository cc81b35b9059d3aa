#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Screen.h"

namespace qm {

// Fast rather than small: zlib level 1 with the SUB filter is five times quicker than
// libpng's defaults for a screenshot that is only slightly larger.
// With alpha, the image holds RGBA, four bytes a pixel, and so does the file.
bool EncodePng(const RgbImage& image, std::vector<uint8_t>& out, std::string& error, bool alpha = false);

// For tests and tools: reads an 8-bit RGB or RGBA PNG back into RGB; with alpha, into RGBA
// (four bytes a pixel, opaque where the file has no alpha).
bool DecodePng(const std::vector<uint8_t>& bytes, RgbImage& out, std::string& error, bool alpha = false);

}  // namespace qm
