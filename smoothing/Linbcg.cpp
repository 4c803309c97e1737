// Method: preconditioned biconjugate gradients (Fletcher 1976), in the calling
// convention of Press et al., Numerical Recipes in C, 2nd ed., 1992.
#include "mesh/Parallel.h"
#include "smoothing/RowOrder.h"
#include "smoothing/SolverError.h"
#include "smoothing/SolverLog.h"
#include "smoothing/SparseMatrix.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

namespace polyfold {

namespace {

// Renumbering the rows costs about as much as a few iterations in the
// caller's order: solves that end sooner never pay for it.
constexpr int iterationsBeforeReordering = 8;

// The off-diagonal entries column by column, each column's in increasing
// order of the rows' original numbers: a gather over a column adds its terms
// in the order the row-wise scatter of A^T x would.
struct Transpose {
    std::vector<int> start;  // column j's entries are [start[j], start[j + 1]); 1-based columns
    std::vector<int> row;
    std::vector<double> value;
};

Transpose transposeOf(const SparseMatrix& m, unsigned long n, const RowOrder& order)
{
    const int* ija = m.ija.data();
    const double* sa = m.sa.data();
    Transpose t;
    t.start.assign(n + 2, 0);
    for (unsigned long i = 1; i <= n; ++i)
        for (int k = ija[i]; k < ija[i + 1]; ++k) ++t.start[ija[k] + 1];
    for (unsigned long j = 1; j <= n; ++j) t.start[j + 1] += t.start[j];
    t.row.resize(t.start[n + 1]);
    t.value.resize(t.start[n + 1]);
    std::vector<int> fill(t.start.begin(), t.start.end() - 1);
    for (unsigned long original = 1; original <= n; ++original) {
        const unsigned long i = order.rowOf(original);
        for (int k = ija[i]; k < ija[i + 1]; ++k) {
            const int at = fill[ija[k]]++;
            t.row[at] = static_cast<int>(i);
            t.value[at] = sa[k];
        }
    }
    return t;
}

// One system's state between iterations. x is the caller's solution vector,
// or its renumbered copy ownX once the rows are reordered (the right-hand
// side is only read before the first iteration).
struct Bcg {
    SparseMatrix::System* out;
    std::span<double> x;
    std::vector<double> ownX;
    std::vector<double> p, pp, r, rr, z, zz, best;
    double bnrm = 0.0;
    double bkden = 1.0;
    double bknum = 0.0;
    double ak = 0.0;
    double bestErr = std::numeric_limits<double>::infinity();
    bool running = true;
    std::string log;
};

// Reordered rows: totals[s] = the sum of term(s, r) over rows r in the rows'
// original order. The terms are computed in parallel into a buffer laid out
// in that order, then added from it in one sequential pass.
template <typename Term>
void sumsThroughTerms(unsigned long n, const std::vector<Bcg*>& running, Term&& term, double totals[3],
                      RowOrder& order)
{
    const std::size_t count = running.size();
    double* terms = order.terms.data();
    parallelFor(n, [&](std::size_t r) {
        const std::size_t at = static_cast<std::size_t>(order.order[r]) * count;
        for (std::size_t s = 0; s < count; ++s) terms[at + s] = term(*running[s], r + 1);
    });
    double sum[3] = {0.0, 0.0, 0.0};
    for (std::size_t k = 0; k < n * count; k += count)
        for (std::size_t s = 0; s < count; ++s) sum[s] += terms[k + s];
    for (std::size_t s = 0; s < count; ++s) totals[s] = sum[s];
}

// totals[s] = the sum of term(s, i) over rows 1..n in the rows' original
// order, for every running system (their additions interleave, each in its
// own order).
template <typename Term>
void sumsInOrder(unsigned long n, const std::vector<Bcg*>& running, Term&& term, double totals[3], RowOrder& order)
{
    if (order.reordered()) {
        sumsThroughTerms(n, running, term, totals, order);
        return;
    }
    const std::size_t count = running.size();
    double sum[3] = {0.0, 0.0, 0.0};
    for (unsigned long i = 1; i <= n; ++i)
        for (std::size_t s = 0; s < count; ++s) sum[s] += term(*running[s], i);
    for (std::size_t s = 0; s < count; ++s) totals[s] = sum[s];
}

// For every running system s: each(s, i) on rows 1..n, then term(s, i)
// summed into totals[s] as sumsInOrder adds them. On several threads or
// reordered rows `each` runs in parallel before the sums; otherwise both
// share one pass. each(s, i) may not read another row's value it writes.
template <typename Each, typename Term>
void rowsThenSums(unsigned long n, const std::vector<Bcg*>& running, Each&& each, Term&& term, double totals[3],
                  RowOrder& order)
{
    const std::size_t count = running.size();
    if (threadsFor(n) > 1 || order.reordered()) {
        parallelFor(n, [&](std::size_t k) {
            for (std::size_t s = 0; s < count; ++s) each(*running[s], static_cast<unsigned long>(k) + 1);
        });
        sumsInOrder(n, running, term, totals, order);
        return;
    }
    double sum[3] = {0.0, 0.0, 0.0};
    for (unsigned long i = 1; i <= n; ++i)
        for (std::size_t s = 0; s < count; ++s) {
            each(*running[s], i);
            sum[s] += term(*running[s], i);
        }
    for (std::size_t s = 0; s < count; ++s) totals[s] = sum[s];
}

// snrm of one vector, its squares summed in the rows' original order.
double normInOrder(unsigned long n, std::span<const double> v, int itol, RowOrder& order)
{
    if (!order.reordered() || itol > 3) return snrm(n, v, itol);
    double* terms = order.terms.data();
    parallelFor(n, [&](std::size_t r) { terms[order.order[r]] = v[r + 1] * v[r + 1]; });
    double sum = 0.0;
    for (unsigned long i = 0; i < n; ++i) sum += terms[i];
    return std::sqrt(sum);
}

// Elementwise work over rows 1..n on every core.
template <typename Body>
void forRows(unsigned long n, Body&& body)
{
    parallelFor(n, [&](std::size_t i) { body(static_cast<unsigned long>(i) + 1); });
}

// out_s[i] = diagonal[i] in_s[i] + sum over row i's entries of value in_s[column]
// for S systems at once: one walk over each row, the S sums interleaved,
// each added in the row's order.
template <int S>
void rowProducts(unsigned long n, const double* diagonal, const int* start, const int* column,
                 const double* value, const double* const* in, double* const* out)
{
    parallelFor(n, [&](std::size_t r) {
        const unsigned long i = static_cast<unsigned long>(r) + 1;
        double sum[S];
        for (int s = 0; s < S; ++s) sum[s] = diagonal[i] * in[s][i];
        for (int k = start[i]; k < start[i + 1]; ++k)
            for (int s = 0; s < S; ++s) sum[s] += value[k] * in[s][column[k]];
        for (int s = 0; s < S; ++s) out[s][i] = sum[s];
    });
}

void rowProducts(std::size_t systems, unsigned long n, const double* diagonal, const int* start, const int* column,
                 const double* value, const double* const* in, double* const* out)
{
    if (systems == 1) rowProducts<1>(n, diagonal, start, column, value, in, out);
    if (systems == 2) rowProducts<2>(n, diagonal, start, column, value, in, out);
    if (systems == 3) rowProducts<3>(n, diagonal, start, column, value, in, out);
}

// z = A p and zz = A^T pp for every running system: one pass over the rows
// and one over the columns of the copied transpose, with the arithmetic of
// dsprsax and dsprstx.
void products(const SparseMatrix& m, const Transpose& t, unsigned long n, const std::vector<Bcg*>& running)
{
    const double* p[3];
    const double* pp[3];
    double* z[3];
    double* zz[3];
    for (std::size_t s = 0; s < running.size(); ++s) {
        p[s] = running[s]->p.data();
        pp[s] = running[s]->pp.data();
        z[s] = running[s]->z.data();
        zz[s] = running[s]->zz.data();
    }
    const double* sa = m.sa.data();
    rowProducts(running.size(), n, sa, m.ija.data(), m.ija.data(), sa, p, z);
    rowProducts(running.size(), n, sa, t.start.data(), t.row.data(), t.value.data(), pp, zz);
}

// What linbcg does after its loop: the best iterate replaces a worse last one.
void finish(Bcg& s)
{
    s.running = false;
    if (!s.best.empty() && !(s.out->err <= s.bestErr)) {
        std::copy(s.best.begin(), s.best.end(), s.x.begin());
        s.out->err = s.bestErr;
    }
}

// v renumbered: entry r + 1 is v[order[r] + 1].
std::vector<double> renumbered(const std::span<const double> v, const RowOrder& order, unsigned long n)
{
    std::vector<double> out = dvector(n);
    parallelFor(n, [&](std::size_t r) { out[r + 1] = v[order.order[r] + 1]; });
    return out;
}

// The systems of one linbcgTogether call and the matrix their iterations
// read: the caller's, or after reorder() a copy with its rows renumbered.
class TogetherRun {
public:
    // The set-up of linbcg for every system: residuals, norms, first errors.
    TogetherRun(const SparseMatrix& m, unsigned long n, std::span<SparseMatrix::System> systems, int itol, double tol,
                int itmax);
    // Iterates until no system runs or, for a positive `until`, until that
    // many iterations have run; true when a system is still running.
    bool iterate(int until);
    // Moves the running systems and the matrix onto the rows in `order`.
    void reorder(RowOrder order);
    // Returns the solutions in the caller's numbering and writes the
    // iteration lines, system after system.
    void end();

private:
    const SparseMatrix* m_;
    unsigned long n_;
    int itol_;
    double tol_;
    int itmax_;
    int iterations_ = 0;
    RowOrder order_;
    SparseMatrix reordered_;
    Transpose transpose_;
    std::vector<Bcg> state_;
};

TogetherRun::TogetherRun(const SparseMatrix& m, unsigned long n, std::span<SparseMatrix::System> systems, int itol,
                         double tol, int itmax)
    : m_(&m), n_(n), itol_(itol), tol_(tol), itmax_(itmax)
{
    state_.reserve(systems.size());
    for (SparseMatrix::System& sys : systems) {
        Bcg& s = state_.emplace_back();
        s.out = &sys;
        s.x = sys.x;
        s.p = dvector(n);
        s.pp = dvector(n);
        s.r = dvector(n);
        s.rr = dvector(n);
        s.z = dvector(n);
        s.zz = dvector(n);
        sys.iter = 0;
        sys.err = 0.0;

        m.atimes(n, s.x, s.r, 0);
        for (unsigned long i = 1; i <= n; ++i) {
            s.r[i] = sys.b[i] - s.r[i];
            s.rr[i] = s.r[i];
        }
        if (itol == 1) {
            s.bnrm = snrm(n, sys.b, itol);
        } else if (itol >= 2 && itol <= 4) {
            m.asolve(n, sys.b, s.z);
            s.bnrm = snrm(n, s.z, itol);
        } else {
            nrerror("illegal itol in linbcg");
        }
        m.asolve(n, s.r, s.z);

        // The guess already solves the system: iterating would divide 0 by 0.
        if (snrm(n, s.r, 1) == 0.0) {
            s.running = false;
            continue;
        }
        // A zero right-hand side: measure the residual itself instead of dividing by 0.
        if (s.bnrm == 0.0) s.bnrm = 1.0;
        // The guess's own error, should the first iteration already break down.
        if (itol == 1) sys.err = snrm(n, s.r, itol) / s.bnrm;
        else if (itol == 2) sys.err = snrm(n, s.z, itol) / s.bnrm;
        else sys.err = std::numeric_limits<double>::infinity();
    }
    transpose_ = transposeOf(m, n, order_);
}

void TogetherRun::reorder(RowOrder order)
{
    order_ = std::move(order);
    order_.terms.resize(n_ * 3);
    reordered_ = reorderedRows(*m_, n_, order_);
    m_ = &reordered_;
    transpose_ = transposeOf(reordered_, n_, order_);
    for (Bcg& s : state_) {
        if (!s.running) continue;
        s.ownX = renumbered(s.x, order_, n_);
        s.x = s.ownX;
        for (std::vector<double>* v : {&s.p, &s.pp, &s.r, &s.rr, &s.z, &s.zz}) *v = renumbered(*v, order_, n_);
        if (!s.best.empty()) s.best = renumbered(s.best, order_, n_);
    }
}

void TogetherRun::end()
{
    for (Bcg& s : state_)
        if (!s.ownX.empty())
            parallelFor(n_, [&](std::size_t r) { s.out->x[order_.order[r] + 1] = s.ownX[r + 1]; });
    if (std::FILE* log = solverProgressStream())
        for (const Bcg& s : state_) std::fputs(s.log.c_str(), log);
}

// Biconjugate gradients do not reduce the residual monotonically and may
// diverge: the iterate with the smallest error is kept aside whenever a
// later one might still be worse, and returned in the end.
bool TogetherRun::iterate(int until)
{
    const unsigned long n = n_;
    const int itol = itol_;
    const double* sa = m_->sa.data();
    RowOrder& order = order_;
    std::vector<Bcg*> running;
    while (true) {
        running.clear();
        for (Bcg& s : state_) {
            if (s.running && s.out->iter > itmax_) finish(s);
            if (s.running) running.push_back(&s);
        }
        if (running.empty()) return false;
        if (until > 0 && iterations_ == until) return true;
        ++iterations_;

        double sums[3];
        for (Bcg* s : running) ++s->out->iter;
        rowsThenSums(
            n, running, [&](Bcg& s, unsigned long i) { s.zz[i] = diagonalSolve(sa[i], s.rr[i]); },
            [](const Bcg& s, unsigned long i) { return s.z[i] * s.rr[i]; }, sums, order);
        for (std::size_t k = 0; k < running.size(); ++k) {
            Bcg* s = running[k];
            s->bknum = sums[k];
            if (s->out->iter == 1) {
                forRows(n, [&](unsigned long i) {
                    s->p[i] = s->z[i];
                    s->pp[i] = s->zz[i];
                });
            } else {
                const double bk = s->bknum / s->bkden;
                if (!std::isfinite(bk)) {
                    finish(*s);
                    continue;
                }
                forRows(n, [&](unsigned long i) {
                    s->p[i] = bk * s->p[i] + s->z[i];
                    s->pp[i] = bk * s->pp[i] + s->zz[i];
                });
            }
            s->bkden = s->bknum;
        }
        std::erase_if(running, [](const Bcg* s) { return !s->running; });
        products(*m_, transpose_, n, running);

        sumsInOrder(n, running, [](const Bcg& s, unsigned long i) { return s.z[i] * s.pp[i]; }, sums, order);
        for (std::size_t k = 0; k < running.size(); ++k) {
            running[k]->ak = running[k]->bknum / sums[k];
            if (!std::isfinite(running[k]->ak)) finish(*running[k]);
        }
        std::erase_if(running, [](const Bcg* s) { return !s->running; });
        rowsThenSums(
            n, running,
            [&](Bcg& s, unsigned long i) {
                s.x[i] += s.ak * s.p[i];
                s.r[i] -= s.ak * s.z[i];
                s.rr[i] -= s.ak * s.zz[i];
                s.z[i] = diagonalSolve(sa[i], s.r[i]);
            },
            [](const Bcg& s, unsigned long i) { return s.r[i] * s.r[i]; }, sums, order);

        for (std::size_t k = 0; k < running.size(); ++k) {
            Bcg* s = running[k];
            SparseMatrix::System& sys = *s->out;
            const double ak = s->ak;
            const double residual2 = sums[k];
            if (itol == 1) {
                sys.err = std::sqrt(residual2) / s->bnrm;
            } else if (itol == 2) {
                sys.err = normInOrder(n, s->z, itol, order) / s->bnrm;
            } else {
                const double xnrm = normInOrder(n, s->x, itol, order);
                const double correction = std::abs(ak) * normInOrder(n, s->p, itol, order);
                sys.err = xnrm != 0.0 ? correction / xnrm : correction;
            }
            if (solverProgressStream()) {
                char line[64];
                std::snprintf(line, sizeof line, "iter=%4d err=%12.6f\n", sys.iter, sys.err);
                s->log += line;
            }
            if (sys.err <= tol_) {
                finish(*s);
                continue;
            }
            if (sys.err < s->bestErr && sys.iter <= itmax_) {
                s->bestErr = sys.err;
                s->best.assign(s->x.begin(), s->x.begin() + static_cast<std::ptrdiff_t>(n + 1));
            }
        }
    }
}

} // namespace

void SparseMatrix::linbcg(unsigned long n, std::span<const double> b, std::span<double> x, int itol,
                          double tol, int itmax, int& iter, double& err) const
{
    System system{b, x};
    linbcgTogether(n, {&system, 1}, itol, tol, itmax);
    iter = system.iter;
    err = system.err;
}

void SparseMatrix::linbcgTogether(unsigned long n, std::span<System> systems, int itol, double tol, int itmax,
                                  std::span<const int> rowOrder) const
{
    if (systems.size() > 3) nrerror("linbcgTogether: at most three systems");
    RowOrder order = rowOrderOf(rowOrder, n);
    TogetherRun run(*this, n, systems, itol, tol, itmax);
    if (order.reordered() && run.iterate(iterationsBeforeReordering)) run.reorder(std::move(order));
    run.iterate(0);
    run.end();
}

} // namespace polyfold
