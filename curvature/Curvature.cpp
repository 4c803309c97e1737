// Curvature tensor from one-ring directional curvatures, after Taubin 1995,
// "Estimating the tensor of curvature of a surface from a polyhedral approximation".
#include "curvature/Curvature.h"

#include "mesh/Parallel.h"
#include "mesh/SymmetricMatrix3.h"

#include <cmath>
#include <span>

namespace polyfold {

namespace {

struct PrincipalFrame {
    double maxCurvature = 0.0;
    double minCurvature = 0.0;
    Vec3d maxDirection{};
    Vec3d minDirection{};
};

inline double triangleArea(Vec3d apex, Vec3d a, Vec3d b)
{
    return 0.5 * length(cross(apex - a, apex - b));
}

// Curvature of the normal change along the edge from neighbour q (normal nq)
// to p (normal n): 2 sin(half the normal angle) / |p - q|, signed positive
// where the surface bends away from n, with the edge's tangential part t.
// The tensor term is kappa T T^T with T = t / |t|, kept here as
// (kappa / |t|^2) t t^T, so no square root is taken for |t|.
struct DirectionalTerm {
    Vec3d tangent{};         // t, zero when the neighbour adds nothing
    double scaledKappa = 0;  // kappa / |t|^2
};

inline DirectionalTerm directionalCurvature(Vec3d p, Vec3d n, Vec3d q, Vec3d nq)
{
    const Vec3d d = p - q;
    const Vec3d t = d - n * dot(n, d);
    const double tt = dot(t, t);
    if (tt == 0.0) return {};
    const double g = dot(n, nq);
    double kappa = g <= 1.0 ? -std::sqrt(2.0 * (1.0 - g) / dot(d, d)) : 0.0;
    if (dot(nq, t) < 0.0) kappa = -kappa;
    return {t, kappa / tt};
}

// Restricts m to the tangent plane of n, diagonalises it by one plane rotation
// and turns the two eigenvalues a, b into curvatures 3a - b and 3b - a.
PrincipalFrame principalFrame(const SymmetricMatrix3& m, Vec3d n)
{
    // Householder reflection taking the first axis onto the normal line; its
    // second and third columns span the tangent plane.
    const Vec3d h = n.x >= 0.0 ? Vec3d{1.0 + n.x, n.y, n.z} / std::sqrt(2.0 * (1.0 + n.x))
                         : Vec3d{1.0 - n.x, -n.y, -n.z} / std::sqrt(2.0 - 2.0 * n.x);
    const Vec3d u = Vec3d{0.0, 1.0, 0.0} - h * (2.0 * h.y);
    const Vec3d v = Vec3d{0.0, 0.0, 1.0} - h * (2.0 * h.z);

    const Vec3d mu = m.times(u);
    const double m11 = dot(u, mu);
    const double m12 = dot(v, mu);
    const double m22 = dot(v, m.times(v));

    // Jacobi rotation. An already diagonal block with distinct entries keeps
    // its axes; an umbilic block (both entries equal) is turned by 45 degrees.
    double t;
    if (m12 != 0.0) {
        const double theta = (m22 - m11) * 0.5 / m12;
        t = 1.0 / (std::fabs(theta) + std::sqrt(theta * theta + 1.0));
        if (theta < 0.0) t = -t;
    } else {
        t = m11 == m22 ? 1.0 : 0.0;
    }
    const double co = 1.0 / std::sqrt(t * t + 1.0);
    const double si = t * co;
    const double a = m11 - t * m12;
    const double b = m22 + t * m12;
    const Vec3d ea = u * co - v * si;
    const Vec3d eb = u * si + v * co;

    const double ka = 3.0 * a - b;
    const double kb = 3.0 * b - a;
    if (ka <= kb) return {kb, ka, eb, ea};
    return {ka, kb, ea, eb};
}

} // namespace

void computeCurvature(TriangleMesh& mesh)
{
    const int count = mesh.vertexCount;
    if (static_cast<int>(mesh.vertexNormals.size()) != count) mesh.computeVertexNormals();

    // Sized without a fill: the loop below writes every vertex, zero where
    // the ring is too short or has no area.
    mesh.maxCurvature.resize(count);
    mesh.minCurvature.resize(count);
    mesh.maxDirection.resize(count);
    mesh.minDirection.resize(count);

    const Vec3fArray& position = mesh.vertices;
    const Vec3fArray& normal = mesh.vertexNormals;

    parallelFor(count, [&](std::size_t vertex) {
        const int i = static_cast<int>(vertex);
        const auto noCurvature = [&] {
            mesh.maxCurvature[i] = 0.0;
            mesh.minCurvature[i] = 0.0;
            mesh.maxDirection[i] = {};
            mesh.minDirection[i] = {};
        };
        const int n = mesh.vertexRingSize(i);
        if (n < 3) return noCurvature();
        const std::span<const int> ring = mesh.vertexRing[i];
        const bool closed = mesh.vertexKind[i] == VertexKind::Interior;
        const Vec3d p = static_cast<Vec3d>(position[i]);
        const Vec3d normalI = static_cast<Vec3d>(normal[i]);

        // The weight of edge (i, r_j) is the area of the ring triangles on its
        // two sides: the one before (shared with edge j - 1) and the one after.
        auto corner = [&](int j) { return static_cast<Vec3d>(position[ring[j]]); };
        double areaBefore = closed ? triangleArea(p, corner(n - 1), corner(0)) : 0.0;
        double totalWeight = 0.0;
        SymmetricMatrix3 m;
        Vec3d q = corner(0);
        for (int j = 0; j < n; ++j) {
            const int next = j + 1 < n ? j + 1 : 0;
            const Vec3d qNext = corner(next);
            const double areaAfter = next != 0 || closed ? triangleArea(p, q, qNext) : 0.0;
            const double weight = areaBefore + areaAfter;
            areaBefore = areaAfter;
            totalWeight += weight;
            const DirectionalTerm term =
                directionalCurvature(p, normalI, q, static_cast<Vec3d>(normal[ring[j]]));
            if (term.scaledKappa != 0.0) m.addScaledOuter(term.tangent, weight * term.scaledKappa);
            q = qNext;
        }
        if (totalWeight == 0.0) return noCurvature();
        const double w = totalWeight;
        m = {m.xx / w, m.xy / w, m.xz / w, m.yy / w, m.yz / w, m.zz / w};

        const PrincipalFrame frame = principalFrame(m, normalI);
        mesh.maxCurvature[i] = frame.maxCurvature;
        mesh.minCurvature[i] = frame.minCurvature;
        mesh.maxDirection[i] = frame.maxDirection;
        mesh.minDirection[i] = frame.minDirection;
    });

    // Right-handed frames: (N x max) . min >= 0.
    parallelFor(count, [&](std::size_t i) {
        const Vec3d n = static_cast<Vec3d>(normal[i]);
        if (dot(cross(n, mesh.maxDirection[i]), mesh.minDirection[i]) < 0.0)
            mesh.minDirection[i] = -mesh.minDirection[i];
    });
    mesh.markComputed(Attribute::Curvature);
}

} // namespace polyfold
