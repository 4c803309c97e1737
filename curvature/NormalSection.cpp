// Normal-section sampling of the one-ring, as used for curvature extremalities
// (Belyaev, Pasko and Kunii 1998, "Ridges and ravines on implicit surfaces").
#include "curvature/NormalSection.h"

#include <cmath>

namespace polyfold {

NormalSection sectionCrossings(const TriangleMesh& mesh, const NormalSectionQuery& query)
{
    const Vec3d m = cross(query.normal, query.direction);
    const Vec3d p = query.position;
    const std::span<const int> ring = query.ring;
    const int n = static_cast<int>(ring.size());

    NormalSection section;
    bool found[2] = {false, false};
    for (int j = 0; j < n; ++j) {
        const int a = ring[j];
        const int b = ring[(j + 1) % n];
        const Vec3d pa = static_cast<Vec3d>(mesh.vertices[a]);
        const Vec3d pb = static_cast<Vec3d>(mesh.vertices[b]);
        const double sa = dot(p - pa, m);
        const double sb = dot(p - pb, m);
        if (sa * sb > 0.0) continue;
        const double span = std::fabs(sa) + std::fabs(sb);
        if (span == 0.0) continue;
        const Vec3d q = (pa * std::fabs(sb) + pb * std::fabs(sa)) / span;
        const double h = length(p - q);
        const double areaA = 0.5 * length(cross(pa - p, q - p));
        const double areaB = 0.5 * length(cross(pb - p, q - p));
        const double areaSum = areaA + areaB;
        if (h == 0.0 || areaSum == 0.0) continue;
        // Side by the direction the edge crosses the plane: from the positive
        // to the negative side is side 1. (Filing by the sign of sb alone would
        // put an edge that ends on the plane, sb = 0 < sa, on the wrong side.)
        const int s = sa > sb ? 0 : 1;
        section.side[s] = {a, b, areaB / areaSum, areaA / areaSum, h};
        found[s] = true;
    }
    section.complete = found[0] && found[1];
    return section;
}

double sectionDerivative(double f0, double f1, double h1, double f2, double h2)
{
    return (f1 - f0) / h1 + (f0 - f2) / h2 - (f1 - f2) / (h1 + h2);
}

} // namespace polyfold
