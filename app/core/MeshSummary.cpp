/*
 * Gathers the summary from the document's current mesh. Box and volume use one array of file
 * coordinates, so they agree with each other.
 */
#include "app/core/MeshSummary.h"

#include "app/core/CPolyfoldDoc.h"
#include "mesh/FileCoordinates.h"
#include "mesh/MeshTopology.h"
#include "smoothing/SignedVolume.h"

namespace polyfold {

MeshSummary summarizeMesh(const CPolyfoldDoc& doc)
{
    MeshSummary s;
    s.displayMode = doc.displayMode();
    // Only the display mode is set here; the other members keep their defaults.
    if (!doc.currentMesh()) return s;
    const TriangleMesh& mesh = *doc.currentMesh();
    s.usedVertices = mesh.countUsedVertices();
    s.liveFaces = mesh.countLiveFaces();
    s.components = countComponents(mesh);
    const BoundaryCounts boundary = countBoundary(mesh);
    s.boundaryEdges = boundary.edges;
    s.boundaryLoops = boundary.loops;
    // The coordinates a save writes, as `info` reports them.
    const Vec3fArray file = fileCoordinates(mesh);
    // Without a box, the corners and extent keep their defaults while the volume is still
    // computed.
    if (const std::optional<Box> box = usedVertexBox(mesh, file)) {
        s.boxMin = static_cast<Vec3d>(box->min);
        s.boxMax = static_cast<Vec3d>(box->max);
        s.extent = s.boxMax - s.boxMin;
    }
    s.volume = signedVolume(mesh, file);
    return s;
}

} // namespace polyfold
