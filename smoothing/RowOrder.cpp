/*
 * Renumbers a sparse system for a solve that visits its rows in another order. rowOrderOf checks
 * the order and builds its inverse; reorderedRows then uses the order to pick source rows and the
 * inverse to rename columns.
 */
#include "smoothing/RowOrder.h"

#include "mesh/Parallel.h"
#include "smoothing/SolverError.h"

namespace polyfold {

// The result keeps a view of `order`, not a copy, so the caller's storage must outlive it.
RowOrder rowOrderOf(std::span<const int> order, unsigned long n)
{
    RowOrder rows;
    if (order.empty()) return rows;
    if (order.size() != n) nrerror("row order: wrong length");
    rows.order = order;
    rows.position.assign(n, -1);
    for (unsigned long r = 0; r < n; ++r) {
        const int row = order[r];
        if (row < 0 || static_cast<unsigned long>(row) >= n || rows.position[row] != -1)
            nrerror("row order: not every row once");
        rows.position[row] = static_cast<int>(r);
    }
    return rows;
}

SparseMatrix reorderedRows(const SparseMatrix& m, unsigned long n, const RowOrder& order)
{
    const int* ija = m.ija.data();
    const double* sa = m.sa.data();
    SparseMatrix out;
    out.allocate(m.ija.size());
    out.ija[1] = static_cast<int>(n) + 2;
    // Row starts are summed serially first; each row then owns a separate range, which lets the
    // parallel loop write without overlap.
    for (unsigned long r = 0; r < n; ++r) {
        const int i = order.order[r] + 1;
        out.ija[r + 2] = out.ija[r + 1] + (ija[i + 1] - ija[i]);
    }
    parallelFor(n, [&](std::size_t r) {
        const int i = order.order[r] + 1;
        out.sa[r + 1] = sa[i];
        int at = out.ija[r + 1];
        for (int k = ija[i]; k < ija[i + 1]; ++k, ++at) {
            out.ija[at] = order.position[ija[k] - 1] + 1;
            out.sa[at] = sa[k];
        }
    });
    return out;
}

} // namespace polyfold
