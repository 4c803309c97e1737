// The ray through a clicked pixel of the view, in model coordinates: from
// the eye through the point of the plane at the look-at centre that the
// pixel shows.
#pragma once

#include "render/ViewCamera.h"

namespace polyfold::gui {

struct PickRay {
    Vec3f origin{0.0f, 0.0f, 0.0f};
    Vec3f direction{0.0f, 0.0f, 0.0f};  // unit length
};

// (x, y) in client pixels from the top-left of a width x height view.
PickRay computePickRay(const ViewCamera& camera, int width, int height, int x, int y);

} // namespace polyfold::gui
