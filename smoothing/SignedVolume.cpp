// Method: divergence theorem over the faces, V = (1/6) sum a . (b x c).
#include "smoothing/SignedVolume.h"

#include <cmath>

namespace polyfold {

double signedVolume(const TriangleMesh& mesh) { return signedVolume(mesh, mesh.vertices); }

double signedVolume(const TriangleMesh& mesh, std::span<const Vec3f> positions)
{
    double sum = 0.0;
    const Vec3f* x = positions.data();
    for (const Face& f : mesh.faces) {
        if (f[0] < 0) continue;
        const Vec3d a = static_cast<Vec3d>(x[f[0]]);
        const Vec3d b = static_cast<Vec3d>(x[f[1]]);
        const Vec3d c = static_cast<Vec3d>(x[f[2]]);
        sum += dot(a, cross(b, c));
    }
    return sum / 6.0;
}

void scaleAboutOrigin(TriangleMesh& mesh, double factor)
{
    if (!std::isfinite(factor)) return;
    for (Vec3f& p : mesh.vertices) p = static_cast<Vec3f>(static_cast<Vec3d>(p) * factor);
}

} // namespace polyfold
