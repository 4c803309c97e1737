// Method: Desbrun, Meyer, Schroeder and Barr 1999, "Implicit fairing of irregular meshes".
#include "smoothing/ImplicitSystem.h"

#include <algorithm>
#include <utility>

namespace polyfold {

namespace {

void allocateFor(const TriangleMesh& mesh, SparseMatrix& matrix)
{
    std::size_t stored = static_cast<std::size_t>(mesh.vertexCount);
    for (int v = 0; v < mesh.vertexCount; ++v) stored += static_cast<std::size_t>(mesh.vertexRingSize(v));
    matrix.allocate(stored + 3);
    matrix.ija[1] = mesh.vertexCount + 2;
}

bool hasFreeRow(const TriangleMesh& mesh, int v)
{
    return mesh.vertexKind[v] == VertexKind::Interior && mesh.vertexRingSize(v) > 0;
}

int longestRing(const TriangleMesh& mesh)
{
    int longest = 0;
    for (int v = 0; v < mesh.vertexCount; ++v) longest = std::max(longest, mesh.vertexRingSize(v));
    return longest;
}

} // namespace

void buildUniformSystem(const TriangleMesh& mesh, double step, SparseMatrix& matrix)
{
    allocateFor(mesh, matrix);
    int* ija = matrix.ija.data();
    double* sa = matrix.sa.data();
    std::vector<int> columns(longestRing(mesh));
    int k = mesh.vertexCount + 1;
    for (int v = 0; v < mesh.vertexCount; ++v) {
        const int row = v + 1;
        if (!hasFreeRow(mesh, v)) {
            sa[row] = 1.0;
        } else {
            sa[row] = 1.0 + step;
            const std::span<const int> ring = mesh.vertexRing[v];
            const auto end = std::transform(ring.begin(), ring.end(), columns.begin(),
                                            [](int j) { return j + 1; });
            std::sort(columns.begin(), end);
            const double offDiagonal = -step / static_cast<double>(ring.size());
            for (auto c = columns.begin(); c != end; ++c) {
                ++k;
                sa[k] = offDiagonal;
                ija[k] = *c;
            }
        }
        ija[row + 1] = k + 1;
    }
}

void buildCotangentSystem(const TriangleMesh& mesh, double step, SparseMatrix& matrix)
{
    allocateFor(mesh, matrix);
    int* ija = matrix.ija.data();
    double* sa = matrix.sa.data();
    const Vec3f* x = mesh.vertices.data();
    std::vector<std::pair<int, double>> entries(longestRing(mesh));
    int k = mesh.vertexCount + 1;
    for (int v = 0; v < mesh.vertexCount; ++v) {
        const int row = v + 1;
        if (!hasFreeRow(mesh, v)) {
            sa[row] = 1.0;
            ija[row + 1] = k + 1;
            continue;
        }
        const std::span<const int> ring = mesh.vertexRing[v];
        const std::size_t n = ring.size();
        for (std::size_t t = 0; t < n; ++t) entries[t] = {ring[t] + 1, 0.0};
        double weightSum = 0.0;
        double area = 0.0;
        const Vec3d xi = static_cast<Vec3d>(x[v]);
        for (std::size_t t = 0; t < n; ++t) {
            const std::size_t next = t + 1 == n ? 0 : t + 1;
            const Vec3d xj = static_cast<Vec3d>(x[ring[t]]);
            const Vec3d xk = static_cast<Vec3d>(x[ring[next]]);
            const double a = 0.5 * length(cross(xi - xk, xi - xj));
            if (!(a > 0.0)) continue;
            area += a;
            const double atNext = 2.0 * dot(xi - xk, xj - xk) / (2.0 * a);
            const double atThis = 2.0 * dot(xi - xj, xk - xj) / (2.0 * a);
            entries[t].second += atNext;
            entries[next].second += atThis;
            weightSum += atNext + atThis;
        }
        const double denominator = 2.0 * area;
        if (!(denominator > 0.0)) {
            sa[row] = 1.0;
        } else {
            sa[row] = 1.0 + step * weightSum / denominator;
            for (std::size_t t = 0; t < n; ++t) entries[t].second /= denominator;
        }
        std::sort(entries.begin(), entries.begin() + static_cast<std::ptrdiff_t>(n));
        for (std::size_t t = 0; t < n; ++t) {
            if (entries[t].second == 0.0) continue;
            ++k;
            sa[k] = -step * entries[t].second;
            ija[k] = entries[t].first;
        }
        ija[row + 1] = k + 1;
    }
}

} // namespace polyfold
