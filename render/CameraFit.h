// The camera that shows a mesh as the view first shows a freshly opened one:
// no rotation, the mesh's box centred, and the field of view scaled with the
// box's largest extent, so that the normalised extent of 20 gives the
// initial 22.5 degrees. The eye, the look-at point and world z up stay.
#pragma once

#include "mesh/TriangleMesh.h"
#include "render/ViewCamera.h"

namespace polyfold {

// Resets rotation, translation and field of view of `camera` for `mesh`: the
// box of the corners of its live faces (of all vertices when it has none).
// A mesh without vertices, or with a box of zero extent, gets the initial
// camera's field of view and a translation to the box's centre.
void fitCameraToMesh(ViewCamera& camera, const TriangleMesh& mesh);

} // namespace polyfold
