// Method: divergence theorem over the faces, V = (1/6) sum a . (b x c).
#include "smoothing/SignedVolume.h"

#include "mesh/Parallel.h"

#include <cmath>

namespace polyfold {

double signedVolume(const TriangleMesh& mesh) { return signedVolume(mesh, mesh.vertices); }

// The face terms are formed on every core; their sum stays one pass in face
// order, so the volume has the bits of a single loop.
double signedVolume(const TriangleMesh& mesh, std::span<const Vec3f> positions)
{
    const Vec3f* x = positions.data();
    UninitializedVector<double> terms(mesh.faces.size());
    parallelFor(mesh.faces.size(), [&](std::size_t i) {
        const Face& f = mesh.faces[i];
        if (f[0] < 0) {
            terms[i] = 0.0;  // +0 leaves the sum as it is: from +0 it never becomes -0
            return;
        }
        const Vec3d a = static_cast<Vec3d>(x[f[0]]);
        const Vec3d b = static_cast<Vec3d>(x[f[1]]);
        const Vec3d c = static_cast<Vec3d>(x[f[2]]);
        terms[i] = dot(a, cross(b, c));
    });
    double sum = 0.0;
    for (const double t : terms) sum += t;
    return sum / 6.0;
}

void scaleAboutOrigin(TriangleMesh& mesh, double factor)
{
    if (!std::isfinite(factor)) return;
    parallelFor(mesh.vertices.size(), [&](std::size_t i) {
        mesh.vertices[i] = static_cast<Vec3f>(static_cast<Vec3d>(mesh.vertices[i]) * factor);
    });
}

} // namespace polyfold
