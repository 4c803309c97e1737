// The ray through a clicked pixel of the view, in model coordinates: from
// the eye through the point of the plane at the look-at centre that the
// pixel shows.
#pragma once

#include "render/ViewCamera.h"

namespace polyfold {

struct PickRay {
    Vec3f origin{0.0f, 0.0f, 0.0f};
    Vec3f direction{0.0f, 0.0f, 0.0f};  // unit length
};

// A pixel of a view of the given client size, counted from the top left.
struct ViewPixel {
    int width = 0;
    int height = 0;
    int x = 0;
    int y = 0;
};

// The offsets from the centre use the integer halves of the size; a height
// of 0 is taken as 1.
PickRay computePickRay(const ViewCamera& camera, const ViewPixel& pixel);

} // namespace polyfold
