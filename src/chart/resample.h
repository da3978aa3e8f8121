#pragma once
// Resizing a picture to the size it is shown at: the logo and the property picture
// when they are loaded, and every image drawn at a size other than its own.

#include <cstdint>
#include <vector>

namespace vrx {

/// `pixels` (width × height pixels of three bytes, rows packed without padding, in
/// any channel and row order, which the result keeps) resized to newWidth ×
/// newHeight. Each axis on its own: a reduction averages the source pixels each
/// destination pixel covers, weighted by the covered fraction; an enlargement
/// interpolates linearly between the two nearest source pixels, the first and last
/// pixels staying where they are; an unchanged size copies. The weights are in units
/// of 1/4096 and their products are summed per channel in units of 2^-24. Empty when
/// either size is not positive or there are no pixels.
std::vector<uint8_t> ResamplePixels(const uint8_t* pixels, int width, int height, int newWidth, int newHeight);

}  // namespace vrx
