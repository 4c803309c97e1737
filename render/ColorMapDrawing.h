// Scalar fields shown as colours on the surface, unlit, coloured by standard
// score (ColorRamp.h). Each returns false, drawing nothing, when the values or
// an array it reads do not match the mesh.
#pragma once

#include "mesh/TriangleMesh.h"

#include <span>

namespace polyfold {

struct ColorMapOptions {
    bool grayScale = false;  // grey ramp instead of the colour ramp
};

// One value per vertex slot; colours blend across each face.
bool drawVertexColorMap(const TriangleMesh& mesh, std::span<const float> values, ColorMapOptions options);
// One value per face slot; each face in the single colour of its value.
bool drawFaceColorMap(const TriangleMesh& mesh, std::span<const float> values, ColorMapOptions options);
// edgeCurvature as coloured edge lines over a white backdrop pushed back by
// 0.05; each interior and each boundary edge drawn once. Reads
// edgeCurvature, vertexNormals and faceNeighbours.
bool drawEdgeColorMap(const TriangleMesh& mesh);

} // namespace polyfold
