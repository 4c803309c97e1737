// Method: Ohtake, Belyaev and Bogaevski 2001 (mesh smoothing by fitting faces
// to filtered normals); Yagou, Ohtake and Belyaev 2002 (distance error).
#include "smoothing/FaceNormalIntegration.h"

#include "smoothing/FaceGeometry.h"
#include "smoothing/JacobiStep.h"

#include <cmath>
#include <vector>

namespace polyfold {

namespace {

bool canIntegrate(const TriangleMesh& mesh)
{
    return hasConnectivity(mesh) && !mesh.faceRing.absent() &&
           mesh.faceRing.elementCount() == mesh.vertexCount &&
           static_cast<int>(mesh.faceNormals.size()) == mesh.faceCount;
}

// cot(angle at j') * a + cot(angle at j) * b for the triangle (i, j, j') with
// a = x_j - x_i, b = x_j' - x_i; the cotangent at a corner is the dot product
// of its two edge vectors over |a x b|. Zero when |a x b| is 0.
struct AreaGradient {
    Vec3d g{};     // -2 times the gradient of the area with respect to x_i
    double doubledArea = 0.0;  // |a x b|
};

inline AreaGradient areaGradient(Vec3d a, Vec3d b)
{
    const double crossLength = length(cross(a, b));
    if (crossLength == 0.0) return {};
    const Vec3d ab = b - a;
    const double cotAtJ = -dot(a, ab) / crossLength;
    const double cotAtJPrime = dot(b, ab) / crossLength;
    return {a * cotAtJPrime + b * cotAtJ, crossLength};
}

inline Vec3d projected(Vec3d a, Vec3d nu) { return a - nu * dot(a, nu); }

// Visits the ring triangles of Interior vertex i with their smoothed normals.
template <typename Visit>
void forRingTriangles(const TriangleMesh& mesh, int i, Visit&& visit)
{
    const std::span<const int> ring = mesh.vertexRing[i];
    const std::span<const int> fan = mesh.faceRing[i];
    const std::size_t n = ring.size();
    if (fan.size() != n) return;
    const Vec3f xi = mesh.vertices[i];
    for (std::size_t k = 0; k < n; ++k) {
        const Vec3d a = differenceAsDouble(mesh.vertices[ring[k]], xi);
        const Vec3d b = differenceAsDouble(mesh.vertices[ring[(k + 1) % n]], xi);
        const Vec3d nu = static_cast<Vec3d>(mesh.faceNormals[fan[k]]);
        const AreaGradient whole = areaGradient(a, b);
        const AreaGradient flat = areaGradient(projected(a, nu), projected(b, nu));
        visit(whole, flat);
    }
}

Vec3d derivativeDisplacement(const TriangleMesh& mesh, int i)
{
    if (mesh.vertexKind[i] != VertexKind::Interior) return {};
    const std::size_t n = mesh.vertexRing[i].size();
    if (n == 0) return {};
    Vec3d sum{};
    forRingTriangles(mesh, i, [&](const AreaGradient& whole, const AreaGradient& flat) { sum += whole.g - flat.g; });
    return sum / static_cast<double>(n);
}

Vec3d derivativePowerDisplacement(const TriangleMesh& mesh, int i, int power)
{
    if (mesh.vertexKind[i] != VertexKind::Interior || mesh.vertexRing[i].empty()) return {};
    Vec3d sum{};
    double weightSum = 0.0;
    const double exponent = static_cast<double>(power) - 1.0;
    forRingTriangles(mesh, i, [&](const AreaGradient& whole, const AreaGradient& flat) {
        const double shrink = (whole.doubledArea - flat.doubledArea) / whole.doubledArea;
        const double w = static_cast<double>(power) * std::pow(shrink, exponent);
        weightSum += w;
        sum += (whole.g - flat.g) * w;
    });
    if (weightSum == 0.0 || !std::isfinite(weightSum)) return {};
    return sum / weightSum;
}

} // namespace

void integrateByDistance(TriangleMesh& mesh, float stepSize)
{
    if (!canIntegrate(mesh)) return;
    const FaceGeometry geometry = faceGeometry(mesh);
    const std::vector<double>& area = geometry.area;
    const std::vector<Vec3d>& centroid = geometry.centroid;
    JacobiSteps steps(mesh);
    steps.step(stepSize, [&](int i) -> Vec3d {
        if (mesh.vertexKind[i] != VertexKind::Interior) return {};
        const Vec3d x = static_cast<Vec3d>(mesh.vertices[i]);
        Vec3d sum{};
        double areaSum = 0.0;
        for (int g : mesh.faceRing[i]) {
            const Vec3d n = static_cast<Vec3d>(mesh.faceNormals[g]);
            sum += n * (area[g] * dot(n, x - centroid[g]));
            areaSum += area[g];
        }
        return areaSum == 0.0 ? Vec3d{} : -sum / areaSum;
    });
}

void integrateByDerivative(TriangleMesh& mesh, float stepSize)
{
    if (!canIntegrate(mesh)) return;
    JacobiSteps steps(mesh);
    steps.step(stepSize, [&](int i) { return derivativeDisplacement(mesh, i); });
}

void integrateByDerivativePower(TriangleMesh& mesh, float stepSize, int power)
{
    if (!canIntegrate(mesh)) return;
    JacobiSteps steps(mesh);
    steps.step(stepSize, [&](int i) { return derivativePowerDisplacement(mesh, i, power); });
}

void integrateFaceNormals(TriangleMesh& mesh, const NormalIntegration& integration)
{
    for (int it = 0; it < integration.iterations; ++it) {
        if (integration.error == IntegrationError::Distance)
            integrateByDistance(mesh, integration.stepSize);
        else if (integration.power == 1)
            integrateByDerivative(mesh, integration.stepSize);
        else
            integrateByDerivativePower(mesh, integration.stepSize, integration.power);
    }
}

} // namespace polyfold
