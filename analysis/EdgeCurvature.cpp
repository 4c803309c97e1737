// Dihedral-angle edge curvature: |e| theta / (A_f + A_g), signed by convexity
// (the edge term of the normal-cycle curvature measures, Cohen-Steiner and Morvan 2003).
#include "analysis/EdgeCurvature.h"

#include "mesh/Parallel.h"

#include <algorithm>
#include <cmath>

namespace polyfold {

namespace {

// Corner of face g whose edge leads back to face f, or -1 when g does not see f.
int cornerTowards(const TriangleMesh& mesh, int g, int f)
{
    const std::array<int, 3>& n = mesh.faceNeighbours[g];
    for (int k = 0; k < 3; ++k)
        if (n[k] == f) return k;
    return -1;
}

double clampUnit(double x) { return std::clamp(x, -1.0, 1.0); }

double edgeValue(const TriangleMesh& mesh, int f, int k, int g)
{
    const Vec3d nf = static_cast<Vec3d>(mesh.faceNormals[f]);
    const Vec3d ng = static_cast<Vec3d>(mesh.faceNormals[g]);
    const double areaF = mesh.faceArea(f);
    const double areaG = mesh.faceArea(g);
    if (areaF == 0.0 || areaG == 0.0) return 0.0;

    const Face& face = mesh.faces[f];
    const Vec3d e = static_cast<Vec3d>(mesh.vertices[face[(k + 1) % 3]]) -
                    static_cast<Vec3d>(mesh.vertices[face[k]]);
    const double theta = std::acos(clampUnit(dot(nf, ng)));
    double value = length(e) * theta / (areaF + areaG);

    // Convex when each normal points away from the other face's centroid.
    const Vec3d d = mesh.faceCentroid(g) - mesh.faceCentroid(f);
    const double distance = length(d);
    double cosF = 1.0, cosG = 1.0;
    if (distance != 0.0) {
        cosF = clampUnit(dot(nf, d) / distance);
        cosG = clampUnit(-dot(ng, d) / distance);
    }
    if (std::acos(cosF) + std::acos(cosG) < 3.14159265) value = -value;
    return value;
}

} // namespace

void computeEdgeCurvature(TriangleMesh& mesh)
{
    if (static_cast<int>(mesh.faceNormals.size()) != mesh.faceCount) mesh.computeFaceNormals();
    if (static_cast<int>(mesh.faceNeighbours.size()) != mesh.faceCount) mesh.buildFaceNeighbours();
    mesh.edgeCurvature.assign(mesh.faceCount, {0.0, 0.0, 0.0});
    mesh.markComputed(Attribute::EdgeCurvature);

    // Each shared edge is computed once, from its higher-numbered face, and
    // copied to the other. A neighbour that does not see f back (possible
    // around non-manifold edges) keeps its own entries. The entries computed
    // and the entries copied into are distinct, so the values are computed
    // per face in parallel and the copies made afterwards in face order.
    auto computedAt = [&](int f, int k, int& back) {
        const int g = mesh.faceNeighbours[f][k];
        if (g < 0) return false;
        back = cornerTowards(mesh, g, f);
        return back < 0 || g < f;
    };
    parallelFor(mesh.faceCount, [&](std::size_t face) {
        const int f = static_cast<int>(face);
        for (int k = 0; k < 3; ++k) {
            int back = -1;
            if (computedAt(f, k, back)) mesh.edgeCurvature[f][k] = edgeValue(mesh, f, k, mesh.faceNeighbours[f][k]);
        }
    });
    for (int f = 0; f < mesh.faceCount; ++f) {
        for (int k = 0; k < 3; ++k) {
            int back = -1;
            if (computedAt(f, k, back) && back >= 0)
                mesh.edgeCurvature[mesh.faceNeighbours[f][k]][back] = mesh.edgeCurvature[f][k];
        }
    }
}

} // namespace polyfold
