// Helpers shared by the subdivision tests.
#pragma once

#include "subdivision/Subdivider.h"

#include <gtest/gtest.h>

#include <vector>

namespace polyfold::testing {

// For each new vertex of one refinement of `mesh` (index - vertexCount), the
// edge it will sit on; the mesh itself is left untouched.
inline std::vector<RefinedEdge> refinedEdges(const TriangleMesh& mesh)
{
    TriangleMesh copy = mesh;
    Subdivider subdivider;
    subdivider.setMesh(&copy);
    subdivider.buildRefinement();
    std::vector<RefinedEdge> edges;
    for (int e = copy.vertexCount; e < subdivider.newVertexCount; ++e)
        edges.push_back(subdivider.refinedEdge(e));
    return edges;
}

// Index of the new vertex on edge u-w, or -1.
inline int newVertexOn(const std::vector<RefinedEdge>& edges, int oldVertexCount, int u, int w)
{
    for (int i = 0; i < static_cast<int>(edges.size()); ++i)
        if ((edges[i].a == u && edges[i].b == w) || (edges[i].a == w && edges[i].b == u))
            return oldVertexCount + i;
    return -1;
}

inline Vec3d position(const TriangleMesh& mesh, int v) { return static_cast<Vec3d>(mesh.vertices[v]); }

inline void expectNear(Vec3d actual, Vec3d expected, double tolerance)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

} // namespace polyfold::testing
