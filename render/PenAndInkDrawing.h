// The pen-and-ink modes: black contours and hatching strokes over a white
// surface pushed back by 0.02. The eye and the light are carried into model
// coordinates with the camera's model transform. Each returns false, drawing
// nothing, when an array it reads does not match the mesh.
#pragma once

#include "mesh/TriangleMesh.h"
#include "render/ContourGeometry.h"
#include "render/ViewCamera.h"

namespace polyfold {

// Contours and every stroke of one family. Reads vertexNormals and the
// family's strokes (false when the family has none).
bool drawStrokes(const TriangleMesh& mesh, const ViewCamera& camera, StrokeFamily family);

struct SilhouetteOptions {
    Vec3d lightPosition{20.0, 20.0, 40.0};  // world coordinates
    double brightThreshold = -0.5;
    double shadowThreshold = 0.0;
};

// Contours and the strokes of both families kept by the light. Reads
// vertexNormals, maxCurvature, minCurvature, strokeSeeds, both stroke
// families and strokeMask (false when there are no strokes).
bool drawSilhouette(const TriangleMesh& mesh, const ViewCamera& camera, const SilhouetteOptions& options);

} // namespace polyfold
