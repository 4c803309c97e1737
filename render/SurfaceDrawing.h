// The plain drawing operations: shaded surfaces, the hidden-line wire frame,
// points, and boundary and non-manifold marks. Each needs the view's context
// current with the model transform in place, and returns false (drawing
// nothing) when an array it reads is absent or sized for another mesh.
// Deleted faces are skipped everywhere.
#pragma once

#include "mesh/TriangleMesh.h"
#include "render/ViewCamera.h"

namespace polyfold {

// Lit surface, one vertex normal per corner. Reads vertexNormals.
bool drawSmoothShaded(const TriangleMesh& mesh);
// Lit surface, one face normal per face; then the picked face's corners as
// red points when the mesh has a pick record. Reads faceNormals.
bool drawFlatShaded(const TriangleMesh& mesh);
// Black edges over a white backdrop pushed back by fieldOfView / 450. Every
// interior edge and every boundary edge is drawn once. Reads vertexNormals
// and faceNeighbours.
bool drawWireFrame(const TriangleMesh& mesh, const ViewCamera& camera);
// Every vertex slot as a point in (0.4, 0.2, 0.2).
bool drawPoints(const TriangleMesh& mesh);
// Red points at non-manifold vertices, cyan at boundary vertices, blue lines
// along face edges without a neighbour. Reads vertexKind and faceNeighbours.
bool drawBoundaryAndNonManifold(const TriangleMesh& mesh);

} // namespace polyfold
