// The face under a pick ray.
#pragma once

#include "mesh/TriangleMesh.h"

namespace polyfold {

// Index of the face whose plane the ray origin + t direction meets at the
// smallest t >= 0 (faces behind the eye are not seen, so never picked), the
// meeting point lying inside the face or on its edges; of equal t the lower
// index wins. Deleted faces and faces
// parallel to the ray are never hit. On a hit, pickRecord becomes the single
// pair (-1, face); a miss returns -1 and changes nothing. Uses faceNormals,
// computing them when they do not match the mesh.
int pickFace(TriangleMesh& mesh, Vec3f origin, Vec3f direction);

} // namespace polyfold
