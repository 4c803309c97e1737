// Method: polar Box-Muller transform (Marsaglia and Bray 1964).
#include "smoothing/Noise.h"

#include "mesh/ClassicRandom.h"

#include <cmath>

namespace polyfold {

namespace {

double uniformSigned(ClassicRandom& random)
{
    return 2.0 * random.next() / ClassicRandom::maxValue - 1.0;
}

void moveAlongNormal(TriangleMesh& mesh, int v, double amount)
{
    const Vec3f moved =
        static_cast<Vec3f>(static_cast<Vec3d>(mesh.vertices[v]) + amount * static_cast<Vec3d>(mesh.vertexNormals[v]));
    if (isFinite(moved)) mesh.vertices[v] = moved;
}

} // namespace

void addNoise(TriangleMesh& mesh, float size)
{
    if (mesh.vertexNormals.size() != mesh.vertices.size()) mesh.computeVertexNormals();
    mesh.geometryChanged();
    ClassicRandom random(100);
    const int n = mesh.vertexCount;
    for (int v = 0; v < n; v += 2) {
        double u = 0.0;
        double w = 0.0;
        double s = 0.0;
        // Redraws until the point lies strictly inside the unit circle and off its centre: s = 0
        // would divide by zero below, and s > 1 would put a negative number under the root.
        do {
            u = uniformSigned(random);
            w = uniformSigned(random);
            s = u * u + w * w;
        } while (!(s > 0.0 && s < 1.0));
        // With u = w = 0.5, s is 0.5 and the root about 1.665, so each vertex of the pair moves by
        // about 0.83 * size.
        const double f = std::sqrt(-2.0 * std::log(s) / s) * size;
        moveAlongNormal(mesh, v, u * f);
        // With an odd vertex count the last w is dropped.
        if (v + 1 < n) moveAlongNormal(mesh, v + 1, w * f);
    }
}

} // namespace polyfold
