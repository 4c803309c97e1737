/*
 * Derives flat arrays of doubles from the curvature arrays kept on the mesh, which it leaves
 * unchanged.
 */
#include "app/core/ScalarFields.h"

#include "mesh/Parallel.h"

#include <cmath>

namespace polyfold {

// The result is as long as maxCurvature, empty if that is, and minCurvature must be at least as
// long. Each parallel step writes its own slot only.
std::vector<double> vertexField(const TriangleMesh& mesh, CurvatureField field)
{
    const DoubleArray& kmax = mesh.maxCurvature;
    const DoubleArray& kmin = mesh.minCurvature;
    std::vector<double> values(kmax.size());
    parallelFor(values.size(), [&](std::size_t v) {
        switch (field) {
        case CurvatureField::Max: values[v] = kmax[v]; break;
        case CurvatureField::Min: values[v] = kmin[v]; break;
        case CurvatureField::Mean: values[v] = (kmax[v] + kmin[v]) * 0.5; break;
        case CurvatureField::Gauss: values[v] = kmin[v] * kmax[v]; break;
        case CurvatureField::Total: values[v] = std::abs(kmin[v]) + std::abs(kmax[v]); break;
        case CurvatureField::ShapeIndex:
            // atan2 needs no special case for equal curvatures: 2 and 2 give atan2(4, 0), a
            // quarter turn, hence 1.
            values[v] = std::atan2(kmax[v] + kmin[v], kmax[v] - kmin[v]) * (2.0 / 3.14159265358979323846);
            break;
        case CurvatureField::Curvedness:
            values[v] = std::sqrt((kmax[v] * kmax[v] + kmin[v] * kmin[v]) * 0.5);
            break;
        }
    });
    return values;
}

std::vector<double> edgeCurvatureValues(const TriangleMesh& mesh)
{
    // Edge k of face f lands at index 3f + k.
    std::vector<double> values;
    values.reserve(mesh.edgeCurvature.size() * 3);
    for (const auto& e : mesh.edgeCurvature) values.insert(values.end(), e.begin(), e.end());
    return values;
}

} // namespace polyfold
