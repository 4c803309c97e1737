// The face under a pick ray.
#pragma once

#include "mesh/TriangleMesh.h"

namespace polyfold {

// Index of the face whose plane the ray origin + t direction meets at the
// smallest t >= 0 (faces behind the eye are not seen, so never picked), the
// meeting point lying inside the face or on its edges; of equal t the lower
// index wins. Deleted faces and faces
// parallel to the ray are never hit; a miss returns -1. Reads faceNormals,
// which must be current (MissingPrecondition otherwise).
int pickFace(const TriangleMesh& mesh, Vec3f origin, Vec3f direction);

// pickRecord becomes the single pair (-1, face).
void recordPick(TriangleMesh& mesh, int face);

} // namespace polyfold
