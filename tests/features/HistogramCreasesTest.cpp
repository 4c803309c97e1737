#include "features/HistogramCreases.h"

#include "mesh/LineGraph.h"
#include "tests/support/MeshEdges.h"
#include "tests/support/MeshBytes.h"
#include "tests/support/MeshGenerators.h"
#include "tests/support/ThreadSetting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

using namespace polyfold;
using namespace polyfold::testing;

namespace {

// Strips of 4 x 6 cells: 62 interior edges each, 6 of them on the fold. The
// fold normals' products are -0.6 for slope 2, 0 for slope 1 and 0.6 for
// slope 1/2; every other interior edge is exactly flat (a convex pair of
// product 1 by the bend rule), and next to every fold apex the surface is
// flat, so each fold edge is sharper than its neighbours.
TriangleMesh strips(std::vector<float> slopes, bool valleys, bool joined, int halfWidth = 2)
{
    return makeFoldedStrips(
        {.halfWidth = halfWidth, .rows = 6, .slopes = std::move(slopes), .valleys = valleys, .joined = joined});
}

// The fold edges of the strips whose fold normals have the given products;
// a face at the fold edge gives the slope through its third corner (|x| = 1).
EdgeList foldsWithProducts(const TriangleMesh& mesh, std::set<float> products)
{
    std::set<std::pair<int, int>> folds;
    for (const Face& t : mesh.faces)
        for (int k = 0; k < 3; ++k) {
            const Vec3f a = mesh.vertices[t[k]], b = mesh.vertices[t[(k + 1) % 3]];
            if (a.x != 0 || b.x != 0 || a.z != 0 || b.z != 0) continue;
            const float slope = std::abs(mesh.vertices[t[(k + 2) % 3]].z);
            if (products.count((1.0f - slope * slope) / (1.0f + slope * slope)))
                folds.insert(std::minmax(t[k], t[(k + 1) % 3]));
        }
    return {folds.begin(), folds.end()};
}

struct HistogramCase {
    std::string name;
    TriangleMesh mesh;
    float hi;
    float low;
    std::set<float> ridgeProducts;   // the folds expected in ridgeLines
    std::set<float> ravineProducts;  // the folds expected in ravineLines
};

class HistogramRule : public ::testing::TestWithParam<HistogramCase> {};

TEST_P(HistogramRule, KeepsStrongFoldsAndTheWeakFoldsConnectedToThem)
{
    const HistogramCase& c = GetParam();
    TriangleMesh mesh = c.mesh;
    detectCreasesByHistogram(mesh, c.hi, c.low);
    ASSERT_EQ(mesh.ridgeLines.size(), static_cast<std::size_t>(mesh.vertexCount));
    ASSERT_EQ(mesh.ravineLines.size(), static_cast<std::size_t>(mesh.vertexCount));
    EXPECT_EQ(lineGraphEdges(mesh.ridgeLines), foldsWithProducts(mesh, c.ridgeProducts));
    EXPECT_EQ(lineGraphEdges(mesh.ravineLines), foldsWithProducts(mesh, c.ravineProducts));
}

// Three ridge strips give 186 convex edges: sorted, 6 at -0.6, 6 at 0, 6 at
// 0.6, then the flat ones. Hi 0.95 picks rank trunc(186 x 0.05) = 9 (0) as
// the strong threshold; Low 0.92 rank 14 (0.6) and Low 0.95 rank 9 (0) as
// the weak one. Three valley strips give 18 concave edges: Hi 0.5 picks rank
// 9 (0), Low 0.25 rank 13 (0.6).
INSTANTIATE_TEST_SUITE_P(
    FoldedStrips, HistogramRule,
    ::testing::Values(
        HistogramCase{"SeparateWeakFoldsAreDropped", strips({2, 1, 0.5f}, false, false), 0.95f, 0.92f, {-0.6f}, {}},
        HistogramCase{"WeakFoldsGrowFromAStrongOne", strips({2, 1, 0.5f}, false, true), 0.95f, 0.92f,
                      {-0.6f, 0.0f, 0.6f}, {}},
        HistogramCase{"GrowthRunsTowardsLowerIndices", strips({0.5f, 1, 2}, false, true), 0.95f, 0.92f,
                      {-0.6f, 0.0f, 0.6f}, {}},
        HistogramCase{"GrowthStopsAtEdgesAboveTheWeakThreshold", strips({2, 1, 0.5f}, false, true), 0.95f, 0.95f,
                      {-0.6f, 0.0f}, {}},
        HistogramCase{"ConcaveFoldsAreRavines", strips({2, 1, 0.5f}, true, false), 0.5f, 0.25f, {}, {-0.6f}},
        HistogramCase{"ConcaveGrowth", strips({2, 1, 0.5f}, true, true), 0.5f, 0.25f, {}, {-0.6f, 0.0f, 0.6f}},
        // One cell either side of the fold: beyond the faces next to each
        // apex lies the boundary, so no fold edge has neighbours to compare.
        HistogramCase{"ApexWithoutNeighboursIsNoCrease", strips({2, 1, 0.5f}, false, false, 1), 0.9f, 0.8f, {}, {}}),
    [](const auto& info) { return info.param.name; });

TEST(HistogramRule, ConvexMeshesHaveNoRavines)
{
    for (TriangleMesh mesh : {makeIcosphere(1.0, 2), makeBlock(2.0, 3), makeUVSphere(1.0, 12, 16)}) {
        detectCreasesByHistogram(mesh, 0.9f, 0.8f);
        EXPECT_TRUE(lineGraphEdges(mesh.ravineLines).empty());
        EXPECT_EQ(mesh.ravineLines.size(), static_cast<std::size_t>(mesh.vertexCount));
    }
}

TEST(HistogramRule, BoundaryEdgesAreNeverCreases)
{
    // Everything but the boundary is flat: no class has an edge sharper than the rest.
    TriangleMesh grid = makeGrid(4, 4, 1.0);
    resetLineGraph(grid.ridgeLines, grid.vertexCount);
    linkInGraph(grid.ridgeLines, 0, 1);
    detectCreasesByHistogram(grid, 0.9f, 0.8f);
    EXPECT_TRUE(lineGraphEdges(grid.ridgeLines).empty());
    EXPECT_TRUE(lineGraphEdges(grid.ravineLines).empty());
}

// A noisy block: its twelve edges and many short creases of the noise, in
// components of their own, found by threads at once; the lines are those of
// one thread.
TEST(HistogramRule, NoisyBlockGivesTheSameLinesOnOneAndEightThreads)
{
    ThreadSetting restore;
    std::string single;
    for (const int threads : {1, 8}) {
        setThreadCount(threads);
        TriangleMesh mesh = makeNoisyBlock(2.0, 50, 0.004, 5);
        detectCreasesByHistogram(mesh, 0.9f, 0.8f);
        EXPECT_GT(lineGraphEdges(mesh.ridgeLines).size(), 12u * 50u);
        EXPECT_FALSE(lineGraphEdges(mesh.ravineLines).empty());
        std::string bytes;
        appendBytes(bytes, mesh.ridgeLines);
        appendBytes(bytes, mesh.ravineLines);
        if (threads == 1) single = bytes;
        else EXPECT_TRUE(bytes == single) << "the lines differ on " << threads << " threads";
    }
}

} // namespace
