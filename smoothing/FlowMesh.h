// What an explicit flow reads and moves: the positions, the rings and the
// vertex kinds. Either the mesh's own arrays or its renumbered copy
// (LocalityRun.h); every displacement is computed from these alone.
#pragma once

#include "mesh/TriangleMesh.h"

#include <vector>

namespace polyfold {

struct FlowMesh {
    Vec3fArray& vertices;
    const RingTable& vertexRing;
    const std::vector<VertexKind>& vertexKind;

    int vertexCount() const { return static_cast<int>(vertices.size()); }
    bool isInterior(int v) const { return vertexKind[v] == VertexKind::Interior; }
    std::span<const int> ring(int v) const { return vertexRing[v]; }
    Vec3d umbrellaVector(int v) const { return polyfold::umbrellaVector(vertices.data(), vertexRing[v], vertices[v]); }
    Vec3d meanCurvatureVector(int v) const
    {
        return isInterior(v) ? polyfold::meanCurvatureVector(vertices.data(), vertexRing[v], vertices[v]) : Vec3d{};
    }
};

inline FlowMesh flowMeshOf(TriangleMesh& mesh) { return {mesh.vertices, mesh.vertexRing, mesh.vertexKind}; }

} // namespace polyfold
