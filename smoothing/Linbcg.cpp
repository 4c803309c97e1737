// Method: preconditioned biconjugate gradients (Fletcher 1976), in the calling
// convention of Press et al., Numerical Recipes in C, 2nd ed., 1992.
#include "smoothing/SolverError.h"
#include "smoothing/SolverLog.h"
#include "smoothing/SparseMatrix.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace polyfold {

namespace {

// z = A p and zz = A^T pp in one pass over the stored entries, with the same
// arithmetic as dsprsax and dsprstx; returns z . pp.
double bothProducts(const SparseMatrix& m, unsigned long n, const std::vector<double>& p,
                    const std::vector<double>& pp, std::vector<double>& z, std::vector<double>& zz)
{
    if (m.ija[1] != static_cast<long>(n) + 2) nrerror("dsprsax: mismatched vector and matrix");
    const double* sa = m.sa.data();
    const int* ija = m.ija.data();
    for (unsigned long i = 1; i <= n; ++i) zz[i] = sa[i] * pp[i];
    double zDotPp = 0.0;
    for (unsigned long i = 1; i <= n; ++i) {
        double sum = sa[i] * p[i];
        const double ppi = pp[i];
        for (int k = ija[i]; k < ija[i + 1]; ++k) {
            sum += sa[k] * p[ija[k]];
            zz[ija[k]] += sa[k] * ppi;
        }
        z[i] = sum;
        zDotPp += sum * ppi;
    }
    return zDotPp;
}

} // namespace

void SparseMatrix::linbcg(unsigned long n, std::span<const double> b, std::span<double> x, int itol,
                          double tol, int itmax, int& iter, double& err) const
{
    std::vector<double> p = dvector(n);
    std::vector<double> pp = dvector(n);
    std::vector<double> r = dvector(n);
    std::vector<double> rr = dvector(n);
    std::vector<double> z = dvector(n);
    std::vector<double> zz = dvector(n);
    iter = 0;
    err = 0.0;

    atimes(n, x, r, 0);
    for (unsigned long i = 1; i <= n; ++i) {
        r[i] = b[i] - r[i];
        rr[i] = r[i];
    }

    double bnrm = 0.0;
    if (itol == 1) {
        bnrm = snrm(n, b, itol);
    } else if (itol >= 2 && itol <= 4) {
        asolve(n, b, z);
        bnrm = snrm(n, z, itol);
    } else {
        nrerror("illegal itol in linbcg");
    }
    asolve(n, r, z);

    // The guess already solves the system: iterating would divide 0 by 0.
    if (snrm(n, r, 1) == 0.0) return;
    // A zero right-hand side: measure the residual itself instead of dividing by 0.
    if (bnrm == 0.0) bnrm = 1.0;
    // The guess's own error, should the first iteration already break down.
    if (itol == 1) err = snrm(n, r, itol) / bnrm;
    else if (itol == 2) err = snrm(n, z, itol) / bnrm;
    else err = std::numeric_limits<double>::infinity();

    // Biconjugate gradients do not reduce the residual monotonically and may
    // diverge: the iterate with the smallest error is kept aside whenever a
    // later one might still be worse, and returned in the end.
    std::vector<double> best;
    double bestErr = std::numeric_limits<double>::infinity();
    double bkden = 1.0;
    while (iter <= itmax) {
        ++iter;
        double bknum = 0.0;
        for (unsigned long i = 1; i <= n; ++i) {
            zz[i] = diagonalSolve(sa[i], rr[i]);
            bknum += z[i] * rr[i];
        }
        if (iter == 1) {
            for (unsigned long i = 1; i <= n; ++i) {
                p[i] = z[i];
                pp[i] = zz[i];
            }
        } else {
            const double bk = bknum / bkden;
            if (!std::isfinite(bk)) break;
            for (unsigned long i = 1; i <= n; ++i) {
                p[i] = bk * p[i] + z[i];
                pp[i] = bk * pp[i] + zz[i];
            }
        }
        bkden = bknum;
        const double ak = bknum / bothProducts(*this, n, p, pp, z, zz);
        if (!std::isfinite(ak)) break;
        double residual2 = 0.0;
        for (unsigned long i = 1; i <= n; ++i) {
            x[i] += ak * p[i];
            r[i] -= ak * z[i];
            rr[i] -= ak * zz[i];
            z[i] = diagonalSolve(sa[i], r[i]);
            residual2 += r[i] * r[i];
        }
        if (itol == 1) {
            err = std::sqrt(residual2) / bnrm;
        } else if (itol == 2) {
            err = snrm(n, z, itol) / bnrm;
        } else {
            const double xnrm = snrm(n, x, itol);
            const double correction = std::abs(ak) * snrm(n, p, itol);
            err = xnrm != 0.0 ? correction / xnrm : correction;
        }
        if (std::FILE* log = solverProgressStream()) std::fprintf(log, "iter=%4d err=%12.6f\n", iter, err);
        if (err <= tol) break;
        if (err < bestErr && iter <= itmax) {
            bestErr = err;
            best.assign(x.begin(), x.begin() + static_cast<std::ptrdiff_t>(n + 1));
        }
    }
    if (!best.empty() && !(err <= bestErr)) {
        std::copy(best.begin(), best.end(), x.begin());
        err = bestErr;
    }
}

} // namespace polyfold
