// A square sparse matrix in row-indexed storage, with the preconditioned
// biconjugate-gradient solve of A x = b.
// Method: row-indexed sparse storage and biconjugate gradients (Press et al.,
// Numerical Recipes in C, 2nd ed., 1992; Fletcher 1976).
//
// Storage (both arrays used from index 1): sa[1..n] is the diagonal; ija[1] =
// n + 2; the off-diagonal entries of row i sit at k = ija[i] .. ija[i+1] - 1 with
// value sa[k] and 1-based column ija[k], columns increasing within a row.
// Every vector argument holds n + 1 doubles and is used from index 1.
#pragma once

#include <span>
#include <vector>

namespace polyfold {

class SparseMatrix {
public:
    virtual ~SparseMatrix() = default;

    // Sizes both arrays for `capacity` positions (n + stored entries + 3).
    void allocate(std::size_t capacity);

    // Solves A x = b; x holds the initial guess on entry. itol 1: err = |r|/|b|;
    // 2: the same on the preconditioned residual; 3 and 4: the last correction
    // relative to x (Euclidean and largest-component norms). At most itmax + 1
    // iterations; one line "iter=%4d err=%12.6f" per iteration on standard output.
    // On return x is the iterate with the smallest err (not necessarily the
    // last: the error of biconjugate gradients may grow) and err its error.
    // A zero initial residual returns the guess with iter = 0 and err = 0; a
    // breakdown (a zero denominator) stops, a breakdown before the first
    // update returns the guess with its own error.
    void linbcg(unsigned long n, std::span<const double> b, std::span<double> x, int itol, double tol,
                int itmax, int& iter, double& err) const;

    // One system of linbcgTogether: its right-hand side, its guess and
    // solution, and what linbcg would report for it.
    struct System {
        std::span<const double> b;
        std::span<double> x;
        int iter = 0;
        double err = 0.0;
    };
    // linbcg on up to three systems with this matrix side by side: each keeps its
    // own iterates, scalars and stopping, so each ends exactly as linbcg
    // alone would leave it, while each iteration reads the matrix (and its
    // transpose, copied once) a single time for all the systems still
    // running. The products run on every core; the dot products are summed in
    // row order. The iteration lines are written system after system at the end.
    // rowOrder, when given, holds every 0-based row once: a solve still
    // running after a few iterations then visits the rows in that order
    // (smoothing/RowOrder.h), with the same results.
    void linbcgTogether(unsigned long n, std::span<System> systems, int itol, double tol, int itmax,
                        std::span<const int> rowOrder = {}) const;

    // |b - A x| / |b| (|b - A x| when b is 0): the error linbcg reports for
    // itol 1, here for any x, such as the initial guess.
    double relativeResidual(unsigned long n, std::span<const double> b, std::span<const double> x) const;

    // r = A x (transpose 0) or r = A^T x (otherwise).
    void atimes(unsigned long n, std::span<const double> x, std::span<double> r, int transpose) const;

    // Diagonal preconditioner: x[i] = b[i] / sa[i], or b[i] where sa[i] is 0.
    void asolve(unsigned long n, std::span<const double> b, std::span<double> x) const;

    std::vector<int> ija;
    std::vector<double> sa;
};

// The diagonal preconditioner for one entry: b / diagonal, or b when the diagonal is 0.
inline double diagonalSolve(double diagonal, double b) { return diagonal != 0.0 ? b / diagonal : b; }

// Euclidean norm for itol <= 3, largest absolute component otherwise.
double snrm(unsigned long n, std::span<const double> v, int itol);

// b = A x for a row-indexed matrix.
void dsprsax(std::span<const double> sa, std::span<const int> ija, std::span<const double> x,
             std::span<double> b, unsigned long n);

// b = A^T x for a row-indexed matrix.
void dsprstx(std::span<const double> sa, std::span<const int> ija, std::span<const double> x,
             std::span<double> b, unsigned long n);

} // namespace polyfold
