/*
 * Checks sparse matrix products, the diagonal preconditioner, the norms and the error exits
 * against values worked out by hand, mostly on one 3x3 matrix. Vectors are indexed from one, so
 * they hold four entries and entry 0 is padding. The error cases share one parameterised test that
 * compares both the exception text and the captured stderr output.
 */
#include "smoothing/SolverError.h"
#include "smoothing/SparseMatrix.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace polyfold;

namespace {

// A = [[4, 1, 0], [2, 5, 1], [0, 3, 6]] in row-indexed storage.
SparseMatrix smallMatrix()
{
    // sa[1..3] is the diagonal and sa[4] is padding; from index 5 on, sa holds off-diagonal values
    // and ija their columns. Row i owns entries ija[i] to ija[i + 1] - 1: row 2 has 6 and 7,
    // giving 2 in column 1 and 1 in column 3.
    SparseMatrix m;
    m.allocate(10);
    m.sa = {0, 4, 5, 6, 0, 1, 2, 1, 3, 0};
    m.ija = {0, 5, 6, 8, 9, 2, 1, 3, 2, 0};
    return m;
}

TEST(SparseMatrix, ProductsWithMatrixAndTranspose)
{
    const SparseMatrix m = smallMatrix();
    const std::vector<double> x = {0, 1, 2, 3};
    std::vector<double> r(4);
    m.atimes(3, x, r, 0);
    EXPECT_EQ(r, (std::vector<double>{0, 6, 15, 24}));
    // The final 1 selects the transpose: r[1] comes from column 1, 4 * 1 + 2 * 2 = 8.
    m.atimes(3, x, r, 1);
    EXPECT_EQ(r, (std::vector<double>{0, 8, 20, 20}));
}

TEST(SparseMatrix, DiagonalPreconditionerKeepsZeroDiagonalEntries)
{
    SparseMatrix m = smallMatrix();
    // A zero diagonal entry passes b through undivided, so x[2] stays 3 while x[1] is 8 / 4.
    m.sa[2] = 0.0;
    const std::vector<double> b = {0, 8, 3, 12};
    std::vector<double> x(4);
    m.asolve(3, b, x);
    EXPECT_EQ(x, (std::vector<double>{0, 2, 3, 2}));
}

TEST(SparseMatrix, NormsFromIndexOne)
{
    const std::vector<double> v = {100, 3, -4, 0};
    for (int itol : {1, 2, 3}) EXPECT_DOUBLE_EQ(snrm(3, v, itol), 5.0);
    EXPECT_DOUBLE_EQ(snrm(3, v, 4), 4.0);
}

struct ErrorCase {
    const char* name;
    const char* message;
    std::function<void()> provoke;
};

const ErrorCase errorCases[] = {
    {"Dsprsax", "dsprsax: mismatched vector and matrix",
     [] {
         SparseMatrix m = smallMatrix();
         std::vector<double> x(4), r(4);
         // For n = 3 the first row has to start at n + 2 = 5; this 4 and the 6 below both break
         // that.
         m.ija[1] = 4;
         m.atimes(3, x, r, 0);
     }},
    {"Dsprstx", "mismatched vector and matrix in dsprstx",
     [] {
         SparseMatrix m = smallMatrix();
         std::vector<double> x(4), r(4);
         m.ija[1] = 6;
         m.atimes(3, x, r, 1);
     }},
    {"IllegalItol", "illegal itol in linbcg",
     [] {
         const SparseMatrix m = smallMatrix();
         const std::vector<double> b = {0, 1, 1, 1};
         std::vector<double> x(4);
         int iter = 0;
         double err = 0.0;
         m.linbcg(3, b, x, 5, 1e-6, 10, iter, err);
     }},
    {"Allocation", "allocation failure in dvector()", [] { dvector(std::size_t{1} << 62); }},
};

class SolverErrorPath : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(SolverErrorPath, PrintsThreeLinesAndThrows)
{
    ::testing::internal::CaptureStderr();
    // Stays empty if no SolverError arrives, so the message comparison then fails.
    std::string what;
    try {
        GetParam().provoke();
    } catch (const SolverError& e) {
        what = e.what();
    }
    const std::string printed = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(what, GetParam().message);
    EXPECT_EQ(printed, std::string("Numerical Recipes run-time error...\n") + GetParam().message +
                           "\n...now exiting to system...\n");
}

INSTANTIATE_TEST_SUITE_P(Messages, SolverErrorPath, ::testing::ValuesIn(errorCases),
                         [](const auto& info) { return info.param.name; });

} // namespace
