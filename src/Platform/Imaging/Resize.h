#pragma once
// Reduction of a picture by area averaging.
#include "Platform/Imaging/Image.h"

namespace navro::imaging {

// `source` scaled to width x height (both >= 1). Each target pixel is the
// average of the source pixels under it, weighted by how much of each it
// covers (a box filter): no aliasing when reducing, unlike nearest
// neighbour. Enlarging works too (each target pixel then takes the source
// pixel it lies in, blended at the borders).
Image ResizeArea(const Image& source, int width, int height);

}  // namespace navro::imaging
