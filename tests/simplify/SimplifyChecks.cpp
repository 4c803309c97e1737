/*
 * Compares the rings, kinds and normals kept up to date by collapses with a set built from scratch
 * on a copy of the same geometry, index by index, and makes compacted copies for tests that need
 * gap-free numbering. Both leave the given mesh unchanged.
 */
#include "tests/simplify/SimplifyChecks.h"

#include "tests/support/MeshGenerators.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace polyfold::testing {

namespace {

std::vector<int> listOf(const RingTable& table, int v)
{
    const auto r = table[v];
    return {r.begin(), r.end()};
}

// Rotation that makes `actual` start like `expected`, or -1.
int rotationBetween(const std::vector<int>& actual, const std::vector<int>& expected)
{
    const int n = static_cast<int>(actual.size());
    if (n != static_cast<int>(expected.size())) return -1;
    if (n == 0) return 0;
    for (int shift = 0; shift < n; ++shift) {
        bool same = true;
        // With actual {5, 7, 9} and expected {7, 9, 5}, shift 1 matches: positions 1, 2, 0 hold 7,
        // 9, 5.
        for (int i = 0; i < n && same; ++i) same = actual[(i + shift) % n] == expected[i];
        if (same) return shift;
    }
    return -1;
}

} // namespace

void expectConsistentWithRebuild(const TriangleMesh& mesh)
{
    TriangleMesh fresh;
    fresh.copyGeometryFrom(mesh);
    fresh.buildConnectivity();
    fresh.computeFaceNormals();
    for (int v = 0; v < mesh.vertexCount; ++v) {
        // A failed ASSERT leaves this function only; the calling test goes on.
        ASSERT_EQ(mesh.vertexKind[v], fresh.vertexKind[v]) << "kind of vertex " << v;
        std::vector<int> ring = listOf(mesh.vertexRing, v), faces = listOf(mesh.faceRing, v);
        const std::vector<int> freshRing = listOf(fresh.vertexRing, v);
        std::vector<int> freshFaces = listOf(fresh.faceRing, v);
        if (mesh.vertexKind[v] == VertexKind::Interior) {
            const int shift = rotationBetween(ring, freshRing);
            ASSERT_GE(shift, 0) << "vertex ring of " << v;
            // The face ring turns by the shift found for the vertex ring, not by one of its own,
            // so the two must still be aligned with each other.
            std::rotate(faces.begin(), faces.begin() + shift, faces.end());
            EXPECT_EQ(faces, freshFaces) << "face ring of " << v;
        } else if (mesh.vertexKind[v] == VertexKind::Boundary) {
            EXPECT_EQ(ring, freshRing) << "vertex ring of " << v;
            EXPECT_EQ(faces, freshFaces) << "face ring of " << v;
        } else {
            // Without a single fan there is no order to compare, so the faces are matched as a
            // set. Collapsed vertices land here too, with empty rings.
            std::sort(faces.begin(), faces.end());
            std::sort(freshFaces.begin(), freshFaces.end());
            EXPECT_EQ(faces, freshFaces) << "faces at " << v;
        }
    }
    for (int f = 0; f < mesh.faceCount; ++f) {
        if (!mesh.isLive(f)) continue;
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(mesh.faceNormals[f][k], fresh.faceNormals[f][k], 1e-6) << "face " << f;
    }
}

TriangleMesh compactedCopy(const TriangleMesh& mesh)
{
    TriangleMesh result;
    result.compactFrom(mesh);
    finishMesh(result);
    return result;
}

} // namespace polyfold::testing
