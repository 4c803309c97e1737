// Connectivity of the refined mesh derived in linear time from the old mesh's
// rings, equal to what buildConnectivity followed by buildFaceNeighbours
// produces on the refined faces. Each old fan maps corner for corner onto the
// refined fan of the same vertex, and each new edge vertex gets the fixed fan
// of the (one or two) faces on its edge.
#pragma once

#include "mesh/TriangleMesh.h"

#include <array>
#include <vector>

namespace polyfold {

class Subdivider;

// The rings as their tables' fillInOrder takes them (starts, then items), so
// that the tables' slots can be made once the old mesh's arrays are freed.
struct RefinedConnectivity {
    RingTable::Items vertexStarts, vertexItems;
    RingTable::Items faceStarts, faceItems;
    std::vector<VertexKind> vertexKind;
    UninitializedVector<std::array<int, 3>> faceNeighbours;
    Vec3fArray faceNormals;    // empty unless asked for
    Vec3fArray vertexNormals;  // likewise
};

// Fills `out` for the refinement `refinement` of `old` (its faces and
// connectivity as buildRefinement found them; the refined faces and positions
// written), with the normals computeFaceAndVertexNormals gives when
// `withNormals`: each element's sum formed by the element itself, for loops
// on several threads.
// Returns false, leaving `out` unspecified, unless the old mesh is in the
// covered case: every live face valid and every deleted face (-1, -1, -1);
// every vertex interior, boundary, or unreferenced; every ring exactly as the
// generic builder orders it; edge vertices shared along every inner edge; no
// inner edge whose two faces share their third corner.
bool deriveRefinedConnectivity(const TriangleMesh& old, const Subdivider& refinement, bool withNormals,
                                RefinedConnectivity& out);

} // namespace polyfold
