// The order a solve visits a sparse system's rows in: the caller's own, or a
// renumbering in which the entries of a row name nearby rows (a locality
// order of the mesh's vertices). The solve then works on a copy of the
// matrix and vectors renumbered to match and sums its dot products through
// `terms` in the caller's order, so every result keeps its bits.
#pragma once

#include "smoothing/SparseMatrix.h"

#include <span>
#include <vector>

namespace polyfold {

struct RowOrder {
    // Empty: the caller's order. Otherwise row r + 1 of the solve is the
    // caller's row order[r] + 1, and position is the inverse.
    std::span<const int> order;
    std::vector<int> position;
    std::vector<double> terms;  // scratch, 3 per row: per-row terms laid out in the caller's order

    bool reordered() const { return !order.empty(); }
    // The solve's 1-based row of the caller's 1-based row.
    unsigned long rowOf(unsigned long original) const
    {
        return reordered() ? static_cast<unsigned long>(position[original - 1]) + 1 : original;
    }
};

// The order `order` names for n rows; nrerror unless it holds every row once.
RowOrder rowOrderOf(std::span<const int> order, unsigned long n);

// The matrix with its rows and columns renumbered by `order`, each row's
// entries kept in their order.
SparseMatrix reorderedRows(const SparseMatrix& matrix, unsigned long n, const RowOrder& order);

} // namespace polyfold
