#include "mesh/EdgeBend.h"

#include "mesh/LineGraph.h"
#include "tests/support/MeshGenerators.h"

#include <gtest/gtest.h>

#include <numbers>
#include <optional>
#include <string>

using namespace polyfold;
using namespace polyfold::testing;

namespace {

// Face 0 lies in z = 0 at x <= 0 with normal +z; face 1 shares its edge on
// the y axis, given by its third corner. Both centroids sit 1/3 from the
// edge, so d runs at 45 degrees to both faces.
struct BendCase {
    std::string name;
    Vec3f thirdCorner;
    std::optional<double> bend;
};

class BendAngle : public ::testing::TestWithParam<BendCase> {};

TEST_P(BendAngle, MatchesTheHandComputedValue)
{
    const BendCase& c = GetParam();
    TriangleMesh pair = meshFrom({{0, 0, 0}, {0, 1, 0}, {-1, 0.5f, 0}, c.thirdCorner}, {{0, 1, 2}, {1, 0, 3}});
    const std::optional<double> bend = bendAngle(pair, 0, 1);
    ASSERT_EQ(bend.has_value(), c.bend.has_value());
    if (bend) {
        EXPECT_NEAR(*bend, *c.bend, 1e-6);
    }
}

constexpr double pi = std::numbers::pi;

INSTANTIATE_TEST_SUITE_P(
    FacePairs, BendAngle,
    ::testing::Values(
        // Down the side of a box from its top: convex, 3 pi / 4 on each side.
        BendCase{"OuterCorner", {0, 0.5f, -1}, 1.5 * pi},
        // Up a wall from the floor: concave.
        BendCase{"InnerCorner", {0, 0.5f, 1}, 0.5 * pi},
        BendCase{"Flat", {1, 0.5f, 0}, pi},
        // The same three corners as face 0: the centroids coincide.
        BendCase{"CoincidentCentroids", {-1, 0.5f, 0}, std::nullopt}),
    [](const auto& info) { return info.param.name; });

TEST(BendAngle, AnExactlyFlatPairComparesAboveTheFlatValue)
{
    TriangleMesh grid = makeGrid(1, 1, 1.0);
    const std::optional<double> bend = bendAngle(grid, 0, 1);
    ASSERT_TRUE(bend);
    EXPECT_GT(*bend, flatBendAngle);
}

// The side of a fold through z = height at the third corner: the known side
// far from flat, and near flat (where only the arc cosines decide) the side
// the angle's own comparison gives.
TEST(BendSide, AgreesWithTheBendAngleOnEverySide)
{
    struct SideCase {
        float height;
        BendSide expected;
    };
    const SideCase cases[] = {{-1.0f, BendSide::Convex}, {-1e-3f, BendSide::Convex}, {1e-3f, BendSide::Concave},
                              {1.0f, BendSide::Concave}, {0.0f, BendSide::Convex}};
    for (const SideCase& c : cases) {
        TriangleMesh pair = meshFrom({{0, 0, 0}, {0, 1, 0}, {-1, 0.5f, 0}, {1, 0.5f, c.height}}, {{0, 1, 2}, {1, 0, 3}});
        pair.computeFaceNormals();
        EXPECT_EQ(bendSide(pair, 0, 1), c.expected) << c.height;
    }
    for (const float height : {-1e-6f, -3e-8f, -1e-9f, 1e-9f, 3e-8f, 1e-6f, 2e-5f}) {
        TriangleMesh pair = meshFrom({{0, 0, 0}, {0, 1, 0}, {-1, 0.5f, 0}, {1, 0.5f, height}}, {{0, 1, 2}, {1, 0, 3}});
        pair.computeFaceNormals();
        const double bend = *bendAngle(pair, 0, 1);
        const BendSide fromAngle = bend > flatBendAngle   ? BendSide::Convex
                                   : bend < flatBendAngle ? BendSide::Concave
                                                          : BendSide::Flat;
        EXPECT_EQ(bendSide(pair, 0, 1), fromAngle) << height;
    }
    TriangleMesh coincident = meshFrom({{0, 0, 0}, {0, 1, 0}, {-1, 0.5f, 0}}, {{0, 1, 2}, {1, 0, 2}});
    coincident.computeFaceNormals();
    EXPECT_EQ(bendSide(coincident, 0, 1), BendSide::Undefined);
}

TEST(LineGraph, EdgesAreListedOnceInOrderWithoutLoops)
{
    std::vector<PairList> graph;
    resetLineGraph(graph, 5);
    linkInGraph(graph, 3, 1);
    linkInGraph(graph, 0, 4);
    linkInGraph(graph, 1, 3);  // repeated
    graph[2].append(2, -1);    // loop
    EXPECT_EQ(lineGraphEdges(graph), (std::vector<std::pair<int, int>>{{0, 4}, {1, 3}}));
    EXPECT_TRUE(hasNeighbour(graph[1], 3));
    EXPECT_FALSE(hasNeighbour(graph[1], 0));
    resetLineGraph(graph, 2);
    EXPECT_EQ(graph.size(), 2u);
    EXPECT_TRUE(graph[0].empty() && graph[1].empty());
}

} // namespace
