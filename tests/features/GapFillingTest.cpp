#include "features/GapFilling.h"

#include "tests/features/FeatureFixtures.h"
#include "tests/support/MeshGenerators.h"
#include "tests/support/ThreadSetting.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

namespace polyfold {
namespace {

// A 6 x 6 grid (vertex x + 7 y at (x, y)) whose cells are split along the
// diagonal to (x + 1, y + 1). Vertex v = (3, 3) has the ring (4, 3), (4, 4),
// (3, 4), (2, 3), (2, 2), (3, 2): marking left (4, 3) and right (3, 4) leaves
// the middle (4, 4) as a one-vertex gap of v. The only other vertex next to
// both is the middle itself, which comes after v in index order; whichever
// of v and the middle is marked closes every gap.
constexpr int kV = 24, kLeft = 25, kMiddle = 32, kRight = 31;

struct GapCase {
    std::string name;
    bool ridge;
    bool pattern;         // left and right marked; otherwise nothing is marked
    double vCurvature;    // magnitudes as given, signs by family
    double middleCurvature;
    std::set<int> marked;  // expected afterwards
};

class GapFilling : public ::testing::TestWithParam<GapCase> {};

TEST_P(GapFilling, ClosesTheGapAtTheStrongerVertex)
{
    const GapCase& c = GetParam();
    TriangleMesh mesh = testing::makeGrid(6, 6, 1.0);
    const double sign = c.ridge ? 1.0 : -1.0;
    testing::setFeatureInputs(mesh, sign * 1.0, sign * 1.0);
    DoubleArray& curvature = c.ridge ? mesh.maxCurvature : mesh.minCurvature;
    std::vector<int>& marks = c.ridge ? mesh.ridgeMark : mesh.ravineMark;
    curvature[kV] = sign * c.vCurvature;
    curvature[kMiddle] = sign * c.middleCurvature;
    if (c.pattern) testing::markVertices(marks, {kLeft, kRight});

    fillMarkGaps(mesh);
    for (int v = 0; v < mesh.vertexCount; ++v) EXPECT_EQ(marks[v], c.marked.count(v) ? 1 : 0) << v;
    const std::vector<int>& other = c.ridge ? mesh.ravineMark : mesh.ridgeMark;
    for (int v = 0; v < mesh.vertexCount; ++v) EXPECT_EQ(other[v], 0) << v;
}

INSTANTIATE_TEST_SUITE_P(
    Features, GapFilling,
    ::testing::Values(GapCase{"ridgeMiddleStronger", true, true, 1.0, 2.0, {kLeft, kMiddle, kRight}},
                      GapCase{"ridgeMiddleEqual", true, true, 1.5, 1.5, {kLeft, kMiddle, kRight}},
                      GapCase{"ridgeMiddleWeaker", true, true, 2.0, 1.0, {kLeft, kV, kRight}},
                      GapCase{"ravineMiddleStronger", false, true, 1.0, 2.0, {kLeft, kMiddle, kRight}},
                      GapCase{"ravineMiddleWeaker", false, true, 2.0, 1.0, {kLeft, kV, kRight}},
                      GapCase{"nothingMarked", true, false, 2.0, 1.0, {}}),
    [](const auto& info) { return info.param.name; });

TEST(GapFilling, OpenRingsWrapAroundToo)
{
    // Boundary vertex 3 = (3, 0) has an open ring of four entries. With all
    // but the first entry marked, only the triple that wraps from the last
    // entry over the first to the second has an unmarked middle; that entry
    // is weaker than vertex 3, so vertex 3 itself is marked.
    TriangleMesh mesh = testing::makeGrid(6, 6, 1.0);
    testing::setFeatureInputs(mesh, 1.0, 1.0);
    const std::span<const int> ring = mesh.vertexRing[3];
    ASSERT_EQ(ring.size(), 4u);
    testing::markVertices(mesh.ridgeMark, {ring[1], ring[2], ring[3]});
    mesh.maxCurvature[3] = 2.0;
    fillMarkGaps(mesh);
    EXPECT_EQ(mesh.ridgeMark[3], 1);
    EXPECT_EQ(mesh.ridgeMark[ring[0]], 0);
}

// The pass as documented, vertex by vertex: the vertices that marked
// something without a gap at the start (a mark set earlier gave them one).
std::set<int> documentedPass(const TriangleMesh& mesh, std::vector<int>& marks, const DoubleArray& curvature)
{
    const std::vector<int> before = marks;
    const auto gapIn = [&](const std::vector<int>& m, int v) {
        const std::span<const int> ring = mesh.vertexRing[v];
        for (std::size_t j = 0; j < ring.size(); ++j)
            if (m[ring[j]] && m[ring[(j + 2) % ring.size()]] && !m[ring[(j + 1) % ring.size()]]) return true;
        return false;
    };
    std::set<int> gainedGaps;
    for (int v = 0; v < mesh.vertexCount; ++v) {
        if (marks[v]) continue;
        const std::span<const int> ring = mesh.vertexRing[v];
        const std::size_t n = ring.size();
        for (std::size_t j = 0; j < n; ++j) {
            const int left = ring[j], middle = ring[(j + 1) % n], right = ring[(j + 2) % n];
            if (!marks[left] || !marks[right] || marks[middle]) continue;
            marks[std::fabs(curvature[middle]) >= std::fabs(curvature[v]) ? middle : v] = 1;
            if (!gapIn(before, v)) gainedGaps.insert(v);
        }
    }
    return gainedGaps;
}

// Random marks and curvatures on a large grid: the gaps that marks set
// earlier in the pass open are closed too, as in the pass over every
// vertex, on one thread and on eight.
TEST(GapFilling, MarksSetOnTheWayCountOnAnyThreadCount)
{
    TriangleMesh input = testing::makeGrid(150, 150, 1.0);
    testing::setFeatureInputs(input, 0.0, 0.0);
    unsigned state = 12345;
    const auto next = [&state] { return (state = state * 1103515245u + 12345u) >> 16 & 0x7fff; };
    for (int v = 0; v < input.vertexCount; ++v) {
        input.ridgeMark[v] = next() % 100 < 30;
        input.ravineMark[v] = next() % 100 < 20;
        input.maxCurvature[v] = next() / 4096.0;
        input.minCurvature[v] = -(next() / 4096.0);
    }
    TriangleMesh expected = input;
    EXPECT_FALSE(documentedPass(expected, expected.ridgeMark, expected.maxCurvature).empty());
    EXPECT_FALSE(documentedPass(expected, expected.ravineMark, expected.minCurvature).empty());
    ::polyfold::testing::ThreadSetting restore;
    for (const int threads : {1, 8}) {
        setThreadCount(threads);
        TriangleMesh mesh = input;
        fillMarkGaps(mesh);
        EXPECT_EQ(mesh.ridgeMark, expected.ridgeMark) << threads << " threads";
        EXPECT_EQ(mesh.ravineMark, expected.ravineMark) << threads << " threads";
    }
}

} // namespace
} // namespace polyfold
