// Small hand-built meshes with known smoothing answers.
#pragma once

#include "tests/support/MeshGenerators.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace polyfold::testing {

// Regular unit hexagon fan (boundary ring at z = 0) with its centre, vertex 0,
// lifted to height h: the only Interior vertex, with umbrella vector (0, 0, -h).
inline TriangleMesh makeLiftedFan(double h)
{
    TriangleMesh mesh = makeHexagonFan();
    mesh.vertices[0] = {0.0f, 0.0f, static_cast<float>(h)};
    finishMesh(mesh);
    return mesh;
}

// A planar fan with integer coordinates around vertex 0 at `centre`. With the
// centre at the origin every ring triangle has a power-of-two cross product,
// so cotangents are exact, the mean-curvature vector is exactly zero and the
// umbrella vector is exactly (0.5, 0, 0).
inline TriangleMesh makeIntegerFan(Vec3f centre = {0, 0, 0})
{
    Vec3fArray v = {centre, {2, 0, 0}, {1, 1, 0}, {0, 1, 0}, {-1, 0, 0}, {0, -1, 0}, {1, -1, 0}};
    FaceArray f;
    for (int i = 0; i < 6; ++i) f.push_back({0, 1 + i, 1 + (i + 1) % 6});
    return meshFrom(std::move(v), std::move(f));
}

// A grid with a bumpy interior: boundary, interior next to the boundary, and
// deep interior vertices all present.
inline TriangleMesh makeBumpyGrid(int cells = 8)
{
    TriangleMesh mesh = makeGrid(cells, cells, 1.0);
    for (int v = 0; v < mesh.vertexCount; ++v) {
        Vec3f& p = mesh.vertices[v];
        p.z = static_cast<float>(0.3 * std::sin(1.7 * p.x + 0.4) * std::cos(1.3 * p.y));
    }
    finishMesh(mesh);
    return mesh;
}

// A flat grid in z = 0 whose vertices are moved within the plane, so that a
// Laplacian step would move them while every face still faces +z.
inline TriangleMesh makeJitteredFlatGrid()
{
    TriangleMesh mesh = makeGrid(6, 6, 1.0);
    for (int v = 0; v < mesh.vertexCount; ++v) {
        mesh.vertices[v].x += 0.2f * static_cast<float>(std::sin(3.1 * v));
        mesh.vertices[v].y += 0.2f * static_cast<float>(std::cos(1.7 * v));
    }
    finishMesh(mesh);
    return mesh;
}

// True when v or one of its ring neighbours is not Interior.
inline bool touchesBoundary(const TriangleMesh& mesh, int v)
{
    if (mesh.vertexKind[v] != VertexKind::Interior) return true;
    for (int j : mesh.vertexRing[v])
        if (mesh.vertexKind[j] != VertexKind::Interior) return true;
    return false;
}

// Cotangent of the angle at corner `at` of triangle (at, a, b), from the angle itself.
inline double cotangentByAngle(Vec3d at, Vec3d a, Vec3d b)
{
    const Vec3d u = a - at;
    const Vec3d w = b - at;
    const double angle = std::acos(dot(u, w) / (length(u) * length(w)));
    return 1.0 / std::tan(angle);
}

inline void expectNear(Vec3d got, Vec3d want, double tol)
{
    EXPECT_NEAR(got.x, want.x, tol);
    EXPECT_NEAR(got.y, want.y, tol);
    EXPECT_NEAR(got.z, want.z, tol);
}

inline bool allFinite(const TriangleMesh& mesh)
{
    for (const Vec3f& p : mesh.vertices)
        if (!isFinite(p)) return false;
    return true;
}

} // namespace polyfold::testing
