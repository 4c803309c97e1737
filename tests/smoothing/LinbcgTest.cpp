#include "smoothing/SolverError.h"
#include "smoothing/SparseMatrix.h"
#include "tests/support/ThreadSetting.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>

using namespace polyfold;
using polyfold::testing::ThreadSetting;

namespace {

// Nonsymmetric tridiagonal matrix of order n: 2.1 on the diagonal, -1 below, -0.9 above.
SparseMatrix chainMatrix(int n)
{
    SparseMatrix m;
    m.allocate(static_cast<std::size_t>(3 * n + 3));
    m.ija[1] = n + 2;
    int k = n + 1;
    for (int i = 1; i <= n; ++i) {
        m.sa[i] = 2.1;
        if (i > 1) {
            m.sa[++k] = -1.0;
            m.ija[k] = i - 1;
        }
        if (i < n) {
            m.sa[++k] = -0.9;
            m.ija[k] = i + 1;
        }
        m.ija[i + 1] = k + 1;
    }
    return m;
}

// A dense n x n matrix (rows listed in order) in row-indexed storage.
SparseMatrix denseMatrix(int n, const std::vector<double>& rows)
{
    SparseMatrix m;
    m.allocate(static_cast<std::size_t>(n * n + 3));
    m.ija[1] = n + 2;
    int k = n + 1;
    for (int i = 1; i <= n; ++i) {
        m.sa[i] = rows[(i - 1) * n + (i - 1)];
        for (int j = 1; j <= n; ++j)
            if (j != i && rows[(i - 1) * n + (j - 1)] != 0.0) {
                m.sa[++k] = rows[(i - 1) * n + (j - 1)];
                m.ija[k] = j;
            }
        m.ija[i + 1] = k + 1;
    }
    return m;
}

// |b - A x| / |b|, formed here from the rows.
double residualOf(int n, const std::vector<double>& rows, const std::vector<double>& b, const std::vector<double>& x)
{
    double r2 = 0.0, b2 = 0.0;
    for (int i = 1; i <= n; ++i) {
        double ax = 0.0;
        for (int j = 1; j <= n; ++j) ax += rows[(i - 1) * n + (j - 1)] * x[j];
        r2 += (b[i] - ax) * (b[i] - ax);
        b2 += b[i] * b[i];
    }
    return std::sqrt(r2 / b2);
}

struct Solve {
    std::vector<double> x;
    int iter = 0;
    double err = 0.0;
    std::vector<std::string> lines;
};

Solve solve(const SparseMatrix& m, int n, const std::vector<double>& b, std::vector<double> guess, double tol)
{
    Solve s;
    s.x = std::move(guess);
    ::testing::internal::CaptureStdout();
    m.linbcg(static_cast<unsigned long>(n), b, s.x, 1, tol, 100, s.iter, s.err);
    std::fflush(stdout);
    std::istringstream out(::testing::internal::GetCapturedStdout());
    for (std::string line; std::getline(out, line);) s.lines.push_back(line);
    return s;
}

TEST(Linbcg, SolvesSmallSystemWithKnownSolution)
{
    const int n = 5;
    const SparseMatrix m = chainMatrix(n);
    const std::vector<double> expected = {0, 1, -2, 3, 0.5, -1};
    std::vector<double> b(n + 1);
    m.atimes(n, expected, b, 0);
    const Solve s = solve(m, n, b, std::vector<double>(n + 1, 0.0), 1e-12);
    for (int i = 1; i <= n; ++i) EXPECT_NEAR(s.x[i], expected[i], 1e-10);
    EXPECT_LE(s.iter, n + 1);
    EXPECT_LE(s.err, 1e-12);
    ASSERT_EQ(static_cast<int>(s.lines.size()), s.iter);
    char first[64];
    std::snprintf(first, sizeof first, "iter=%4d err=%12.6f", 1, 0.0);
    EXPECT_EQ(s.lines[0].substr(0, 10), std::string(first).substr(0, 10));
    EXPECT_EQ(s.lines[0].size(), std::string(first).size());
}

TEST(Linbcg, StopsAtFirstIterationWithinTolerance)
{
    const int n = 60;
    const SparseMatrix m = chainMatrix(n);
    std::vector<double> b(n + 1, 1.0);
    const Solve s = solve(m, n, b, b, 0.001);
    ASSERT_FALSE(s.lines.empty());
    for (std::size_t i = 0; i < s.lines.size(); ++i) {
        int iter = 0;
        double err = 0.0;
        ASSERT_EQ(std::sscanf(s.lines[i].c_str(), "iter=%d err=%lf", &iter, &err), 2);
        EXPECT_EQ(iter, static_cast<int>(i) + 1);
        if (i + 1 < s.lines.size()) {
            EXPECT_GT(err, 0.001);
        } else {
            EXPECT_LE(err, 0.001);
        }
    }
}

TEST(Linbcg, RunsAtMostItmaxPlusOneIterations)
{
    const int n = 400;
    const SparseMatrix m = chainMatrix(n);
    std::vector<double> b(n + 1, 0.0);
    b[1] = 1.0;
    const Solve s = solve(m, n, b, std::vector<double>(n + 1, 0.0), 1e-300);
    EXPECT_EQ(s.iter, 101);
    EXPECT_EQ(s.lines.size(), 101u);
    for (double v : s.x) EXPECT_TRUE(std::isfinite(v));
}

TEST(Linbcg, ZeroInitialResidualReturnsTheGuess)
{
    const int n = 4;
    const SparseMatrix m = chainMatrix(n);
    const std::vector<double> zero(n + 1, 0.0);
    const Solve s = solve(m, n, zero, zero, 0.001);
    EXPECT_EQ(s.x, zero);
    EXPECT_EQ(s.iter, 0);
    EXPECT_EQ(s.err, 0.0);
    EXPECT_TRUE(s.lines.empty());
}

TEST(Linbcg, ZeroRightHandSideWithNonzeroGuessStaysFinite)
{
    const int n = 6;
    const SparseMatrix m = chainMatrix(n);
    const Solve s = solve(m, n, std::vector<double>(n + 1, 0.0), std::vector<double>(n + 1, 1.0), 1e-9);
    for (int i = 1; i <= n; ++i) EXPECT_NEAR(s.x[i], 0.0, 1e-8);
    EXPECT_TRUE(std::isfinite(s.err));
}

// A rotation by 90 degrees: A p is orthogonal to p, so the first step size is
// 0/0 and nothing is updated. The guess comes back with its own error,
// |b - A b| / |b| = |(1, 1)| / |(1, 0)|, not as if it had converged.
TEST(Linbcg, BreakdownBeforeTheFirstUpdateReportsTheGuessError)
{
    const SparseMatrix m = denseMatrix(2, {0, 1, -1, 0});
    const std::vector<double> b = {0, 1, 0};
    const Solve s = solve(m, 2, b, b, 1e-5);
    EXPECT_EQ(s.x, b);
    EXPECT_DOUBLE_EQ(s.err, std::sqrt(2.0));
    EXPECT_EQ(s.iter, 1);
}

// On this singular system the error first falls below the guess's and then
// grows to 1e16 before a breakdown ends the run: the result is the best
// iterate, whose residual (formed independently) is the error reported and
// the smallest of the printed ones.
TEST(Linbcg, DivergingIterationsReturnTheIterateWithTheSmallestError)
{
    const std::vector<double> rows = {0, -3, 1, -3, 1, 0, -3, 1, 0};
    const SparseMatrix m = denseMatrix(3, rows);
    const std::vector<double> b = {0, 2, 3, -3};
    const Solve s = solve(m, 3, b, b, 1e-5);
    ASSERT_GE(s.lines.size(), 3u);
    double smallest = 1e300, last = 0.0;
    for (const std::string& line : s.lines) {
        int iter = 0;
        ASSERT_EQ(std::sscanf(line.c_str(), "iter=%d err=%lf", &iter, &last), 2);
        smallest = std::min(smallest, last);
    }
    EXPECT_GT(last, 1e10);
    EXPECT_NEAR(s.err, smallest, 1e-6);
    EXPECT_NEAR(residualOf(3, rows, b, s.x), s.err, 1e-9 * s.err);
    EXPECT_LT(s.err, residualOf(3, rows, b, b));
}

// Systems solved side by side end exactly as each solved alone: the same
// bits in x, the same iteration count, error and printed lines, in system
// order. The three here stop differently: within tolerance, by breakdown
// after diverging (kept best iterate), and at once (zero residual).
TEST(Linbcg, SystemsSolvedTogetherEndAsEachAlone)
{
    const std::vector<double> rows = {0, -3, 1, -3, 1, 0, -3, 1, 0};
    const SparseMatrix m = denseMatrix(3, rows);
    const std::vector<double> converging = {0, 1, 0, 0};
    const std::vector<double> diverging = {0, 2, 3, -3};
    const std::vector<double> zero(4, 0.0);
    const std::vector<std::vector<double>> rightHandSides = {converging, diverging, zero};
    const double tol = 1e-5;

    std::vector<Solve> alone;
    std::vector<std::string> lines;
    for (const std::vector<double>& b : rightHandSides) {
        alone.push_back(solve(m, 3, b, b, tol));
        lines.insert(lines.end(), alone.back().lines.begin(), alone.back().lines.end());
    }
    ASSERT_GT(alone[0].iter, 0);
    ASSERT_GT(alone[1].lines.size(), alone[0].lines.size());
    ASSERT_EQ(alone[2].iter, 0);

    std::vector<std::vector<double>> x = rightHandSides;
    std::vector<SparseMatrix::System> systems;
    for (std::size_t s = 0; s < x.size(); ++s) systems.push_back({rightHandSides[s], x[s]});
    ::testing::internal::CaptureStdout();
    m.linbcgTogether(3, systems, 1, tol, 100);
    std::fflush(stdout);
    std::istringstream out(::testing::internal::GetCapturedStdout());
    std::vector<std::string> together;
    for (std::string line; std::getline(out, line);) together.push_back(line);

    EXPECT_EQ(together, lines);
    for (std::size_t s = 0; s < x.size(); ++s) {
        EXPECT_EQ(x[s], alone[s].x) << s;
        EXPECT_EQ(systems[s].iter, alone[s].iter) << s;
        EXPECT_EQ(systems[s].err, alone[s].err) << s;
    }
}

// What linbcgTogether left: the solutions, counts, errors and lines.
struct Together {
    std::vector<std::vector<double>> x;
    std::vector<int> iter;
    std::vector<double> err;
    std::string lines;
};

Together solveTogether(const SparseMatrix& m, unsigned long n, const std::vector<std::vector<double>>& b, int itol,
                       std::span<const int> rowOrder)
{
    Together t{b, {}, {}, {}};
    std::vector<SparseMatrix::System> systems;
    for (std::size_t s = 0; s < b.size(); ++s) systems.push_back({b[s], t.x[s]});
    ::testing::internal::CaptureStdout();
    m.linbcgTogether(n, systems, itol, 1e-9, 100, rowOrder);
    std::fflush(stdout);
    t.lines = ::testing::internal::GetCapturedStdout();
    for (const SparseMatrix::System& s : systems) {
        t.iter.push_back(s.iter);
        t.err.push_back(s.err);
    }
    return t;
}

// A chain of order n: diagonal + 0.3 sin(1.7 i) on the diagonal, -1 below,
// 0.9 above. Diagonal 2.1 converges steadily; 0.3 makes it indefinite, its
// errors jump up and down and the best iterate, found early, is returned.
SparseMatrix wavyChain(int n, double diagonal)
{
    SparseMatrix m = chainMatrix(n);
    for (int i = 1; i <= n; ++i) {
        m.sa[i] = diagonal + 0.3 * std::sin(1.7 * i);
        for (int k = m.ija[i]; k < m.ija[i + 1]; ++k)
            if (m.ija[k] > i) m.sa[k] = 0.9;
    }
    return m;
}

// Rows visited in another order give the same bits, counts and lines for
// every error measure and thread count. The chain's columns hold two
// entries each and its right-hand sides vary from row to row, so a sum or
// transposed product taken in the visiting order would round differently.
TEST(Linbcg, ARowOrderChangesNoResult)
{
    const ThreadSetting restore;
    const int n = 5000;
    std::vector<std::vector<double>> b(3, std::vector<double>(n + 1, 0.0));
    for (int i = 1; i <= n; ++i) {
        b[0][i] = std::sin(0.37 * i) + 0.1;
        b[1][i] = 1.0 / i;
        b[2][i] = (i % 7) * 1e-3;
    }
    std::vector<int> order(n);  // 1237 is prime to n: every row once, neighbours far apart
    for (int r = 0; r < n; ++r) order[r] = r * 1237 % n;

    for (double diagonal : {2.1, 0.3}) {
        const SparseMatrix m = wavyChain(n, diagonal);
        for (int itol = 1; itol <= 4; ++itol)
            for (int threads : {1, 4}) {
                setThreadCount(threads);
                const Together own = solveTogether(m, n, b, itol, {});
                const Together moved = solveTogether(m, n, b, itol, order);
                ASSERT_GT(own.iter[0], 12) << itol;  // long enough to move onto the order midway
                const std::string where =
                    "diagonal " + std::to_string(diagonal) + " itol " + std::to_string(itol) + " threads " +
                    std::to_string(threads);
                EXPECT_EQ(moved.x, own.x) << where;
                EXPECT_EQ(moved.iter, own.iter) << where;
                EXPECT_EQ(moved.err, own.err) << where;
                EXPECT_EQ(moved.lines, own.lines) << where;
            }
    }
}

TEST(Linbcg, ARowOrderMustNameEveryRowOnce)
{
    const SparseMatrix m = chainMatrix(4);
    const std::vector<double> b = {0, 1, 2, 3, 4};
    const std::vector<std::vector<int>> wrong = {{0, 1, 2}, {0, 1, 1, 3}, {0, 1, 2, 4}, {-1, 1, 2, 3}};
    for (const std::vector<int>& order : wrong) {
        std::vector<double> x = b;
        SparseMatrix::System system{b, x};
        ::testing::internal::CaptureStderr();
        EXPECT_THROW(m.linbcgTogether(4, {&system, 1}, 1, 1e-9, 100, order), SolverError);
        ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(x, b);
    }
}

} // namespace
