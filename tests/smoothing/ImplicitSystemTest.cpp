/*
 * Checks the sparse matrices built for implicit smoothing, one matrix row per vertex, on meshes
 * whose rows can be worked out by hand. Each test builds a matrix from a mesh and a step size,
 * then reads rows back through rowOf, which unpacks the row-indexed storage. Vertices count from 0
 * but rows and columns from 1, so vertex v owns row v + 1.
 */
#include "smoothing/ImplicitSystem.h"
#include "tests/smoothing/SmoothingFixtures.h"

#include <gtest/gtest.h>

#include <utility>

using namespace polyfold;
using namespace polyfold::testing;

namespace {

struct Row {
    double diagonal = 0.0;
    std::vector<std::pair<int, double>> entries;  // (1-based column, value)
};

Row rowOf(const SparseMatrix& m, int vertex)
{
    const int row = vertex + 1;
    Row r{m.sa[row], {}};
    // Row i's off-diagonal entries fill the slots from ija[i] up to, but not including, ija[i +
    // 1]; an empty row has the two equal.
    for (int k = m.ija[row]; k < m.ija[row + 1]; ++k) r.entries.emplace_back(m.ija[k], m.sa[k]);
    return r;
}

void expectIdentityRows(const TriangleMesh& mesh, const SparseMatrix& m)
{
    for (int v = 0; v < mesh.vertexCount; ++v) {
        // A vertex that is not Interior must get a row with 1 on the diagonal and nothing else, so
        // that solving returns its right-hand side unchanged.
        if (mesh.vertexKind[v] == VertexKind::Interior) continue;
        const Row r = rowOf(m, v);
        EXPECT_EQ(r.diagonal, 1.0);
        EXPECT_TRUE(r.entries.empty());
    }
}

TEST(UniformSystem, ValenceSixRowAndIdentityRows)
{
    const TriangleMesh mesh = makeGrid(4, 4, 1.0);
    const double step = 0.3;
    SparseMatrix m;
    buildUniformSystem(mesh, step, m);
    // Slots 1 to n hold the diagonal and slot n + 1 only closes the index, so the first
    // off-diagonal slot is n + 2, here 27 for 25 vertices.
    EXPECT_EQ(m.ija[1], mesh.vertexCount + 2);

    const int centre = 2 * 5 + 2;
    const Row r = rowOf(m, centre);
    EXPECT_DOUBLE_EQ(r.diagonal, 1.0 + step);
    // Ring of vertex 12 at (2, 2): 6, 7, 11, 13, 17, 18 -> 1-based columns, sorted.
    const std::vector<int> columns = {7, 8, 12, 14, 18, 19};
    ASSERT_EQ(r.entries.size(), columns.size());
    for (std::size_t i = 0; i < columns.size(); ++i) {
        EXPECT_EQ(r.entries[i].first, columns[i]);
        EXPECT_DOUBLE_EQ(r.entries[i].second, -step / 6.0);
    }
    expectIdentityRows(mesh, m);
    // The last used slot: 26 leading slots plus 6 entries for each of the 9 interior vertices
    // gives 80, so no other row stores entries.
    EXPECT_EQ(m.ija[mesh.vertexCount + 1] - 1, mesh.vertexCount + 1 + 9 * 6);
}

TEST(CotangentSystem, IntegerFanMatchesHandComputation)
{
    // Doubled cotangents per ring position a..f: 0, 2, 4, 4, 4, 2; W = 16,
    // ring area 4, D = 8. Position a has weight 0 and is not stored.
    const TriangleMesh mesh = makeIntegerFan();
    const double step = 0.5;
    SparseMatrix m;
    buildCotangentSystem(mesh, step, m);
    const Row r = rowOf(m, 0);
    // The diagonal is 1 + 0.5 * 16 / 8 = 2, and a position of doubled cotangent 4 gets -0.5 * 4 /
    // 8 = -0.25.
    EXPECT_DOUBLE_EQ(r.diagonal, 1.0 + step * 16.0 / 8.0);
    const std::vector<std::pair<int, double>> expected = {
        {3, -step * 0.25}, {4, -step * 0.5}, {5, -step * 0.5}, {6, -step * 0.5}, {7, -step * 0.25}};
    EXPECT_EQ(r.entries, expected);
    expectIdentityRows(mesh, m);
}

TEST(CotangentSystem, RowsSumToOneAndColumnsIncrease)
{
    TriangleMesh mesh = makeIcosphere(1.0, 3);
    addDeterministicNoise(mesh, 0.02, 7);
    SparseMatrix m;
    buildCotangentSystem(mesh, 0.7, m);
    for (int v = 0; v < mesh.vertexCount; ++v) {
        const Row r = rowOf(m, v);
        double sum = r.diagonal;
        for (std::size_t i = 0; i < r.entries.size(); ++i) {
            sum += r.entries[i].second;
            if (i > 0) {
                EXPECT_LT(r.entries[i - 1].first, r.entries[i].first);
            }
        }
        // A row sum of 1 means that equal values at all vertices solve to themselves, so a step
        // cannot shift the mesh as a whole.
        EXPECT_NEAR(sum, 1.0, 1e-12) << "row of vertex " << v;
    }
}

TEST(CotangentSystem, ZeroAreaRingGivesIdentityRow)
{
    TriangleMesh mesh = makeHexagonFan();
    // With all points coincident the ring area is 0, and dividing the weights by it would put
    // non-finite values into the row.
    for (Vec3f& p : mesh.vertices) p = {1, 1, 1};
    SparseMatrix m;
    buildCotangentSystem(mesh, 0.5, m);
    const Row r = rowOf(m, 0);
    EXPECT_EQ(r.diagonal, 1.0);
    EXPECT_TRUE(r.entries.empty());
}

} // namespace
