// Method: Desbrun, Meyer, Schroeder and Barr 1999, "Implicit fairing of irregular meshes".
#include "smoothing/ImplicitSystem.h"

#include "mesh/Parallel.h"

#include <algorithm>
#include <utility>

namespace polyfold {

namespace {

bool hasFreeRow(const TriangleMesh& mesh, int v)
{
    return mesh.vertexKind[v] == VertexKind::Interior && mesh.vertexRingSize(v) > 0;
}

// Where each free row's ring entries would start if every one were stored
// (positions counted from 0), with the total at the end.
std::vector<std::size_t> ringStarts(const TriangleMesh& mesh)
{
    std::vector<std::size_t> starts(static_cast<std::size_t>(mesh.vertexCount) + 1, 0);
    for (int v = 0; v < mesh.vertexCount; ++v)
        starts[v + 1] = starts[v] + (hasFreeRow(mesh, v) ? static_cast<std::size_t>(mesh.vertexRingSize(v)) : 0);
    return starts;
}

void allocateFor(const TriangleMesh& mesh, SparseMatrix& matrix)
{
    std::size_t stored = static_cast<std::size_t>(mesh.vertexCount);
    for (int v = 0; v < mesh.vertexCount; ++v) stored += static_cast<std::size_t>(mesh.vertexRingSize(v));
    matrix.allocate(stored + 3);
    matrix.ija[1] = mesh.vertexCount + 2;
}

} // namespace

// Every free row stores its whole ring, so its entries start at a position
// known before any row is built, and the rows are built in parallel.
void buildUniformSystem(const TriangleMesh& mesh, double step, SparseMatrix& matrix)
{
    allocateFor(mesh, matrix);
    int* ija = matrix.ija.data();
    double* sa = matrix.sa.data();
    const std::vector<std::size_t> starts = ringStarts(mesh);
    const std::size_t first = static_cast<std::size_t>(mesh.vertexCount) + 2;
    parallelFor(mesh.vertexCount, [&](std::size_t v) {
        const std::size_t row = v + 1;
        const std::size_t k = first + starts[v];
        ija[row + 1] = static_cast<int>(first + starts[v + 1]);
        if (!hasFreeRow(mesh, static_cast<int>(v))) {
            sa[row] = 1.0;
            return;
        }
        sa[row] = 1.0 + step;
        const std::span<const int> ring = mesh.vertexRing[static_cast<int>(v)];
        int* const columns = ija + k;
        const auto end = std::transform(ring.begin(), ring.end(), columns, [](int j) { return j + 1; });
        std::sort(columns, end);
        const double offDiagonal = -step / static_cast<double>(ring.size());
        std::fill(sa + k, sa + k + ring.size(), offDiagonal);
    });
}

// Zero weights are not stored, so a row's length is known only once it is
// computed: the rows are computed in parallel into ring-sized slots, their
// stored lengths summed in order, and the entries then moved into place.
void buildCotangentSystem(const TriangleMesh& mesh, double step, SparseMatrix& matrix)
{
    allocateFor(mesh, matrix);
    int* ija = matrix.ija.data();
    double* sa = matrix.sa.data();
    const Vec3f* x = mesh.vertices.data();
    const std::vector<std::size_t> starts = ringStarts(mesh);
    std::vector<std::pair<int, double>> slots(starts.back());
    std::vector<int> storedCount(mesh.vertexCount, 0);
    parallelFor(mesh.vertexCount, [&](std::size_t vertex) {
        const int v = static_cast<int>(vertex);
        const int row = v + 1;
        if (!hasFreeRow(mesh, v)) {
            sa[row] = 1.0;
            return;
        }
        const std::span<const int> ring = mesh.vertexRing[v];
        const std::size_t n = ring.size();
        std::pair<int, double>* const entries = slots.data() + starts[vertex];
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
        std::sort(entries, entries + n);
        int stored = 0;
        for (std::size_t t = 0; t < n; ++t)
            if (entries[t].second != 0.0) entries[stored++] = entries[t];
        storedCount[vertex] = stored;
    });

    std::vector<int> rowStart(static_cast<std::size_t>(mesh.vertexCount) + 1);
    rowStart[0] = mesh.vertexCount + 2;
    for (int v = 0; v < mesh.vertexCount; ++v) rowStart[v + 1] = rowStart[v] + storedCount[v];
    parallelFor(mesh.vertexCount, [&](std::size_t v) {
        const std::pair<int, double>* entries = slots.data() + starts[v];
        const int k = rowStart[v];
        for (int i = 0; i < storedCount[v]; ++i) {
            sa[k + i] = -step * entries[i].second;
            ija[k + i] = entries[i].first;
        }
        ija[v + 2] = rowStart[v + 1];
    });
}

} // namespace polyfold
