// Method: Taubin 1995, with inverse-distance and cotangent (Desbrun et al. 1999) weights.
#include "smoothing/TaubinSmoothing.h"

#include "smoothing/JacobiStep.h"
#include "smoothing/LocalityRun.h"

#include <cfloat>
#include <cmath>

namespace polyfold {

namespace {

Vec3d inverseDistanceDisplacement(const Vec3f* x, std::span<const int> ring, Vec3d xi)
{
    Vec3d sum{};
    double weightSum = 0.0;
    for (int j : ring) {
        const Vec3d e = static_cast<Vec3d>(x[j]) - xi;
        const double distance = length(e);
        if (distance == 0.0) continue;
        sum += e / distance;
        weightSum += 1.0 / distance;
    }
    return weightSum == 0.0 ? Vec3d{} : sum / weightSum;
}

// Each ring triangle (i, j, j') adds cot(angle at j') to the weight of j and
// cot(angle at j) to the weight of j'; triangles with a zero cross product add nothing.
Vec3d cotangentDisplacement(const Vec3f* x, std::span<const int> ring, Vec3d xi)
{
    const std::size_t n = ring.size();
    Vec3d sum{};
    double weightSum = 0.0;
    Vec3d ej = static_cast<Vec3d>(x[ring[0]]) - xi;
    for (std::size_t t = 0; t < n; ++t) {
        const std::size_t next = t + 1 == n ? 0 : t + 1;
        const Vec3d ejNext = static_cast<Vec3d>(x[ring[next]]) - xi;
        const double area2 = length(cross(ej, ejNext));
        if (area2 != 0.0) {
            const Vec3d side = ej - ejNext;  // from j' to j
            const double cotAtNext = dot(-ejNext, side) / area2;
            const double cotAt = dot(-ej, -side) / area2;
            sum += cotAtNext * ej + cotAt * ejNext;
            weightSum += cotAtNext + cotAt;
        }
        ej = ejNext;
    }
    return weightSum == 0.0 ? Vec3d{} : sum / weightSum;
}

// The displacement of Interior vertex v with ring `ring` in positions x.
Vec3d interiorDisplacement(const Vec3f* x, std::span<const int> ring, int v, TaubinWeight weight)
{
    if (ring.empty()) return {};
    if (weight == TaubinWeight::Uniform) return umbrellaVector(x, ring, x[v]);
    const Vec3d xi = static_cast<Vec3d>(x[v]);
    return weight == TaubinWeight::InverseDistance ? inverseDistanceDisplacement(x, ring, xi)
                                     : cotangentDisplacement(x, ring, xi);
}

} // namespace

Vec3d taubinDisplacement(const TriangleMesh& mesh, int v, TaubinWeight weight)
{
    if (mesh.vertexKind[v] != VertexKind::Interior) return {};
    return interiorDisplacement(mesh.vertices.data(), mesh.vertexRing[v], v, weight);
}

void taubinSmoothing(TriangleMesh& mesh, int passPairs, float lambda, float k, TaubinWeight weight)
{
    if (passPairs < 1 || !hasConnectivity(mesh)) return;
    // The inputs are floats: a product within float rounding of 1 is k * lambda = 1.
    const double denominator = static_cast<double>(k) * lambda - 1.0;
    if (std::abs(denominator) <= 4.0 * FLT_EPSILON) return;
    const float mu = static_cast<float>(lambda / denominator);
    if (!std::isfinite(mu)) return;

    runInLocalityOrder(mesh, 2 * passPairs, [&](FlowMesh& m) {
        JacobiSteps steps(m.vertices);
        for (int pass = 0; pass < 2 * passPairs; ++pass) {
            const double factor = pass % 2 == 0 ? lambda : mu;
            if (weight == TaubinWeight::Uniform)
                steps.step(factor, [&](int v) { return m.isInterior(v) ? m.umbrellaVector(v) : Vec3d{}; });
            else
                steps.step(factor, [&](int v) {
                    return m.isInterior(v) ? interiorDisplacement(m.vertices.data(), m.ring(v), v, weight) : Vec3d{};
                });
        }
    });
}

} // namespace polyfold
