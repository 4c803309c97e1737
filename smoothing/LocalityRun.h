// Runs an explicit flow on the mesh's vertices renumbered in locality order
// (mesh/LocalityOrder.h) and writes the moved positions back in the mesh's
// own numbering. A flow whose every vertex update reads only that vertex's
// data and its ring, in ring order, computes the same bits in either
// numbering, so every index the user sees, saves or exports is unchanged.
#pragma once

#include "mesh/LocalityOrder.h"
#include "smoothing/FlowMesh.h"

#include <memory>
#include <vector>

namespace polyfold {

// Off: the flows run in the mesh's numbering (tests and benchmarks compare).
void setLocalityOrderUse(bool use);

// True when renumbering pays for its two extra passes: a mesh with
// connectivity, too large for the caches, swept at least a few times.
bool worthRenumbering(const TriangleMesh& mesh, int sweeps);

// True when a long implicit solve pays for moving onto the locality order: a
// large mesh with connectivity whose own numbering scatters ring neighbours
// (the solver still sums its dot products in the mesh's order).
bool worthSolvingInLocalityOrder(const TriangleMesh& mesh);

// The renumbered positions and kinds a flow runs on, with the order they
// were made in (its rings serve as they are).
struct RenumberedVertices {
    std::shared_ptr<const LocalityOrder> locality;
    Vec3fArray vertices;
    std::vector<VertexKind> vertexKind;

    FlowMesh flowMesh() { return {vertices, locality->ring, vertexKind}; }
};
RenumberedVertices renumberedForFlow(TriangleMesh& mesh);

// Copies the renumbered positions back into the mesh.
void writeBackPositions(const RenumberedVertices& renumbered, TriangleMesh& mesh);

// flow(FlowMesh&) on the renumbered copy when worthRenumbering(mesh, sweeps),
// on the mesh's own arrays otherwise; the mesh is marked changed. Positions
// reached before an exception are written back as well, as a flow on the
// mesh itself would have left them.
template <typename Flow>
void runInLocalityOrder(TriangleMesh& mesh, int sweeps, Flow&& flow)
{
    mesh.geometryChanged();
    if (!worthRenumbering(mesh, sweeps)) {
        FlowMesh own = flowMeshOf(mesh);
        flow(own);
        return;
    }
    RenumberedVertices renumbered = renumberedForFlow(mesh);
    FlowMesh copy = renumbered.flowMesh();
    try {
        flow(copy);
    } catch (...) {
        writeBackPositions(renumbered, mesh);
        throw;
    }
    writeBackPositions(renumbered, mesh);
}

} // namespace polyfold
