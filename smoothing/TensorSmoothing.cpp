// Method: Jacobi relaxation of the tensor field; directions transported by the
// rotation between vertex normals as in Rusinkiewicz 2004.
#include "smoothing/TensorSmoothing.h"

#include "mesh/Parallel.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace polyfold {

namespace {

// The loops index the rings and the arrays by vertex without further checks, so every size has to
// equal vertexCount before either smoother starts.
bool hasCurvatures(const TriangleMesh& mesh)
{
    const std::size_t n = static_cast<std::size_t>(mesh.vertexCount);
    return !mesh.vertexRing.absent() && mesh.vertexRing.elementCount() == mesh.vertexCount &&
           mesh.maxCurvature.size() == n && mesh.minCurvature.size() == n;
}

bool hasDirections(const TriangleMesh& mesh)
{
    const std::size_t n = static_cast<std::size_t>(mesh.vertexCount);
    return hasCurvatures(mesh) && mesh.maxDirection.size() == n && mesh.minDirection.size() == n;
}

// The rotation about from × to by the angle between them, carrying unit
// vector `from` onto unit vector `to`; the identity when they are (nearly)
// parallel.
class NormalTransport {
public:
    // Both arguments must have unit length: only then is the cross product's length the sine of
    // the angle and the dot product its cosine. Opposite normals also give a vanishing cross
    // product and no usable axis, so they end as the identity too.
    NormalTransport(Vec3d from, Vec3d to)
    {
        const Vec3d axis = cross(from, to);
        const double axisLength = length(axis);
        if (axisLength < 1e-6) return;
        identity_ = false;
        axis_ = axis / axisLength;
        // Rounding can push the dot product of unit vectors just past 1, where acos would return
        // NaN.
        cos_ = std::clamp(dot(from, to), -1.0, 1.0);
        sin_ = std::sin(std::acos(cos_));
    }

    Vec3d operator()(Vec3d v) const
    {
        if (identity_) return v;
        // Rodrigues' rotation formula: the part of v along the axis is kept and the part across it
        // turns.
        return v * cos_ + cross(axis_, v) * sin_ + axis_ * (dot(axis_, v) * (1.0 - cos_));
    }

private:
    bool identity_ = true;
    Vec3d axis_{};
    double cos_ = 1.0;
    double sin_ = 0.0;
};

// Weighted sum of transported neighbour directions for one direction field.
struct LineSum {
    Vec3d own;
    Vec3d sum{};

    // A direction and its negative describe the same line, so beta is measured to the nearer of
    // the two and the sign of w flips the other. With transported = -own, t is -1, beta 0 and w
    // -1, which adds exactly own instead of cancelling it.
    void add(Vec3d transported, double scale)
    {
        const double t = std::clamp(dot(transported, own), -1.0, 1.0);
        const double beta = std::acos(std::abs(t));
        double w = std::exp(-beta * beta * scale);
        if (t < 0.0) w = -w;
        sum += transported * w;
    }

    // Coincident vertices make scale infinite: a zero beta then gives 0 * infinity, a NaN that
    // spreads through the sum, and the finiteness test falls back to own.
    Vec3d result() const
    {
        const double len = length(sum);
        return len == 0.0 || !std::isfinite(len) ? own : sum / len;
    }
};

// Averaging treats the two fields separately, so they need not stay perpendicular. The two cross
// products agree in handedness: with n = z and kmax = x, kmin becomes y, and y × z gives x back.
// Equal magnitudes let the minimum direction survive.
void orthogonalise(TriangleMesh& mesh)
{
    parallelFor(mesh.vertexCount, [&](std::size_t i) {
        const Vec3d n = static_cast<Vec3d>(mesh.vertexNormals[i]);
        Vec3d& kmax = mesh.maxDirection[i];
        Vec3d& kmin = mesh.minDirection[i];
        const bool minWins = std::abs(mesh.maxCurvature[i]) <= std::abs(mesh.minCurvature[i]);
        Vec3d& survivor = minWins ? kmin : kmax;
        // Tested before normalising, which would otherwise divide by zero or spread a NaN into
        // both directions.
        if (length(survivor) == 0.0 || !isFinite(survivor)) {
            kmax = {};
            kmin = {};
            return;
        }
        survivor = normalized(survivor);
        if (minWins)
            kmax = cross(kmin, n);
        else
            kmin = cross(n, kmax);
    });
}

} // namespace

void smoothCurvatures(TriangleMesh& mesh, int iterations, float blend)
{
    if (iterations < 1 || !hasCurvatures(mesh)) return;
    const double keep = 1.0 - static_cast<double>(blend);
    const double b = blend;
    // Each step writes every vertex of the other pair of arrays, which then
    // take the mesh's place: no copy between steps.
    DoubleArray nextMax(mesh.maxCurvature.size());
    DoubleArray nextMin(mesh.minCurvature.size());
    for (int it = 0; it < iterations; ++it) {
        parallelFor(mesh.vertexCount, [&](std::size_t vertex) {
            const int i = static_cast<int>(vertex);
            const std::span<const int> ring = mesh.vertexRing[i];
            // Without neighbours the mean would be 0 / 0. The entry must still be written, because
            // the swap makes this array the mesh's own.
            if (ring.empty()) {
                nextMax[i] = 0.0;
                nextMin[i] = 0.0;
                return;
            }
            double sumMax = 0.0, sumMin = 0.0;
            for (int j : ring) {
                sumMax += mesh.maxCurvature[j];
                sumMin += mesh.minCurvature[j];
            }
            const double m = static_cast<double>(ring.size());
            // With blend 0.25, a curvature of 2 and a ring mean of 6 give 0.75 * 2 + 0.25 * 6 = 3.
            nextMax[i] = keep * mesh.maxCurvature[i] + b * sumMax / m;
            nextMin[i] = keep * mesh.minCurvature[i] + b * sumMin / m;
        });
        mesh.maxCurvature.swap(nextMax);
        mesh.minCurvature.swap(nextMin);
    }
}

// With iterations below 1 the loop is skipped, but the directions are still normalised and made
// perpendicular at the end.
void smoothPrincipalDirections(TriangleMesh& mesh, int iterations, float sigma)
{
    if (!hasDirections(mesh)) return;
    if (static_cast<int>(mesh.vertexNormals.size()) != mesh.vertexCount) mesh.computeVertexNormals();
    const double sigmaSquared = static_cast<double>(sigma) * sigma;
    // As for the curvatures, each step fills the other pair of arrays.
    Vec3dArray nextMax(mesh.maxDirection.size());
    Vec3dArray nextMin(mesh.minDirection.size());
    for (int it = 0; it < iterations; ++it) {
        parallelFor(mesh.vertexCount, [&](std::size_t vertex) {
            const int i = static_cast<int>(vertex);
            const std::span<const int> ring = mesh.vertexRing[i];
            if (ring.empty()) {
                // Copied because the swap would otherwise replace this direction with whatever the
                // other array held.
                nextMax[i] = mesh.maxDirection[i];
                nextMin[i] = mesh.minDirection[i];
                return;
            }
            const Vec3d ni = static_cast<Vec3d>(mesh.vertexNormals[i]);
            const Vec3d xi = static_cast<Vec3d>(mesh.vertices[i]);
            // The line's reference is the direction from before this step, so the signs chosen in
            // the sum do not depend on the order of the neighbours.
            LineSum maxSum{mesh.maxDirection[i]};
            LineSum minSum{mesh.minDirection[i]};
            for (int j : ring) {
                const double d2 = squaredLength(xi - static_cast<Vec3d>(mesh.vertices[j]));
                // Longer edges tolerate more turning: with sigma 1 and beta 0.5, an edge of length
                // 1 weighs exp(-0.25), about 0.78, and one of length 2 exp(-0.0625), about 0.94.
                const double scale = 1.0 / (d2 * sigmaSquared);
                const NormalTransport transport(static_cast<Vec3d>(mesh.vertexNormals[j]), ni);
                maxSum.add(transport(mesh.maxDirection[j]), scale);
                minSum.add(transport(mesh.minDirection[j]), scale);
            }
            nextMax[i] = maxSum.result();
            nextMin[i] = minSum.result();
        });
        mesh.maxDirection.swap(nextMax);
        mesh.minDirection.swap(nextMin);
    }
    orthogonalise(mesh);
}

} // namespace polyfold
