// Method: row-indexed sparse storage (Press et al., Numerical Recipes in C, 2nd ed., 1992).
#include "smoothing/SparseMatrix.h"

#include "smoothing/SolverError.h"

#include <cmath>

namespace polyfold {

void SparseMatrix::allocate(std::size_t capacity)
{
    ija.resize(capacity);
    sa.resize(capacity);
}

void SparseMatrix::atimes(unsigned long n, std::span<const double> x, std::span<double> r,
                          int transpose) const
{
    if (transpose == 0)
        dsprsax(sa, ija, x, r, n);
    else
        dsprstx(sa, ija, x, r, n);
}

double SparseMatrix::relativeResidual(unsigned long n, std::span<const double> b, std::span<const double> x) const
{
    std::vector<double> r(n + 1);
    atimes(n, x, r, 0);
    // r comes in as A x and leaves as b - A x, which saves a second vector.
    for (unsigned long i = 1; i <= n; ++i) r[i] = b[i] - r[i];
    const double bnrm = snrm(n, b, 1);
    return snrm(n, r, 1) / (bnrm == 0.0 ? 1.0 : bnrm);
}

void SparseMatrix::asolve(unsigned long n, std::span<const double> b, std::span<double> x) const
{
    for (unsigned long i = 1; i <= n; ++i) x[i] = diagonalSolve(sa[i], b[i]);
}

double snrm(unsigned long n, std::span<const double> v, int itol)
{
    if (itol <= 3) {
        double sum = 0.0;
        for (unsigned long i = 1; i <= n; ++i) sum += v[i] * v[i];
        return std::sqrt(sum);
    }
    double largest = 0.0;
    for (unsigned long i = 1; i <= n; ++i)
        if (std::abs(v[i]) > largest) largest = std::abs(v[i]);
    return largest;
}

void dsprsax(std::span<const double> sa, std::span<const int> ija, std::span<const double> x,
             std::span<double> b, unsigned long n)
{
    // Row 1 starts after the n diagonal slots and slot n + 1, where ija holds the end of the last
    // row; for n = 3, ija[1] is 5. Another value means that n does not belong to this matrix.
    if (ija[1] != static_cast<long>(n) + 2) nrerror("dsprsax: mismatched vector and matrix");
    for (unsigned long i = 1; i <= n; ++i) {
        double sum = sa[i] * x[i];
        // x and b must not share storage, since later rows still read x after b[i] is written. An
        // empty row has ija[i] == ija[i + 1] and gets the diagonal term alone.
        for (int k = ija[i]; k < ija[i + 1]; ++k) sum += sa[k] * x[ija[k]];
        b[i] = sum;
    }
}

void dsprstx(std::span<const double> sa, std::span<const int> ija, std::span<const double> x,
             std::span<double> b, unsigned long n)
{
    if (ija[1] != static_cast<long>(n) + 2) nrerror("mismatched vector and matrix in dsprstx");
    // The diagonal terms are all set first because the next loop adds to b by column: an entry in
    // row 1, column 3 adds to b[3], and assigning b[3] afterwards would erase it.
    for (unsigned long i = 1; i <= n; ++i) b[i] = sa[i] * x[i];
    for (unsigned long i = 1; i <= n; ++i)
        for (int k = ija[i]; k < ija[i + 1]; ++k) b[ija[k]] += sa[k] * x[i];
}

} // namespace polyfold
