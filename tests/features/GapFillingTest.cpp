#include "features/GapFilling.h"

#include "tests/features/FeatureFixtures.h"
#include "tests/support/MeshGenerators.h"

#include <gtest/gtest.h>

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

} // namespace
} // namespace polyfold
