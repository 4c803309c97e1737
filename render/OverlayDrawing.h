// Overlays of curvature and feature data on a pushed-back backdrop: segments
// along the principal directions, the same coloured by curvature, marks at
// ridge and ravine vertices, and the edges of the ridge and ravine line
// graphs. Ridges (maximum family) are red and ravines (minimum family) blue
// unless grey output is asked for. Each returns false, drawing nothing, when
// an array it reads is absent or does not match the mesh.
#pragma once

#include "mesh/TriangleMesh.h"
#include "render/ViewCamera.h"

#include <array>

namespace polyfold {

struct DirectionOptions {
    bool showMaximum = false;
    bool showMinimum = false;
    bool grayScale = false;
};

// 0.2-long segments along maxDirection / minDirection at every vertex slot
// over a grey backdrop pushed back by 0.05. Reads vertexNormals and the
// shown family's directions.
bool drawPrincipalDirections(const TriangleMesh& mesh, const DirectionOptions& options);
// The same segments in the ramp colour of maxCurvature / minCurvature, over
// a backdrop pushed back by 0.2. Also reads the shown family's curvature.
bool drawTensorLines(const TriangleMesh& mesh, const DirectionOptions& options);

struct RidgeVertexOptions {
    bool grayScale = false;
    bool pointsOnly = true;  // points, else ellipsoid glyphs along the ridge direction
};

// Marks at vertices with a non-zero ridgeMark / ravineMark over a lit
// backdrop pushed back by fieldOfView / 450. Reads both marks, vertexNormals,
// faceNormals and, for glyphs, ridgeDirection / ravineDirection where a mark
// is set. The vertex normals are expected up to date.
bool drawRidgeVertices(const TriangleMesh& mesh, const ViewCamera& camera, const RidgeVertexOptions& options);

struct LineGraphOptions {
    bool grayScale = false;
    bool shadedSurface = false;  // lit backdrop instead of a grey one
};

// Every edge of ridgeLines and ravineLines once, over a backdrop pushed back
// by fieldOfView / 450. Reads both graphs, vertexNormals and, for the shaded
// surface, faceNormals; both normals are expected up to date.
bool drawLineGraphs(const TriangleMesh& mesh, const ViewCamera& camera, const LineGraphOptions& options);

struct EllipsoidGlyph {
    Vec3f radii;
    Vec3f center;
    std::array<Vec3f, 3> axes;
    int gridSize = 5;  // latitudes and longitudes; the first and last longitude coincide
};

// (gridSize - 1)^2 four-corner polygons, each corner with its unnormalised
// offset from the centre as normal, in the current colour.
void drawEllipsoid(const EllipsoidGlyph& glyph);

} // namespace polyfold
