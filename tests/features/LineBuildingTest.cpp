#include "features/LineBuilding.h"

#include "features/BranchPruning.h"
#include "tests/features/FeatureFixtures.h"
#include "tests/support/MeshBytes.h"
#include "tests/support/MeshGenerators.h"
#include "tests/support/ThreadSetting.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>

namespace polyfold {
namespace {

using testing::Edges;
using testing::familyCurvature;
using testing::familyLines;
using testing::familyMarks;
using testing::pathEdges;

const testing::PolarDisk kDisk;  // 8 rings of 12 slices

// The slice of a ring-1 vertex.
int sliceOf(int v) { return (v - 1) % kDisk.slices; }

struct Family {
    std::string name;
    bool ridge;
};

// Marks `vertices` of the family with strength `strength` (the family's
// curvature is +strength for ridges, -strength for ravines).
void markWithStrength(TriangleMesh& mesh, bool ridge, const std::vector<int>& vertices, double strength)
{
    for (const int v : vertices) {
        familyMarks(mesh, ridge)[v] = 1;
        familyCurvature(mesh, ridge)[v] = ridge ? strength : -strength;
    }
}

class LineBuilding : public ::testing::TestWithParam<Family> {};

// A straight line across the disk: spoke 6 inwards, the centre, spoke 0
// outwards; the strength falls off from (2, 0) on both sides, so the tree grows
// from there and every other vertex's first entry points back towards it.
TEST_P(LineBuilding, ChainBecomesOnePathGrownFromItsStrongestVertex)
{
    const bool ridge = GetParam().ridge;
    TriangleMesh mesh = kDisk.make();
    testing::setFeatureInputs(mesh, 0.0, 0.0);
    const std::vector<int> chain = {kDisk.vertex(4, 6), kDisk.vertex(3, 6), kDisk.vertex(2, 6),
                                    kDisk.vertex(1, 6), 0, kDisk.vertex(1, 0), kDisk.vertex(2, 0),
                                    kDisk.vertex(3, 0), kDisk.vertex(4, 0)};
    const int peak = 6;
    for (int i = 0; i < static_cast<int>(chain.size()); ++i)
        markWithStrength(mesh, ridge, {chain[i]}, 10.0 - std::abs(i - peak));
    const int isolated = kDisk.vertex(4, 3);
    markWithStrength(mesh, ridge, {isolated}, 20.0);

    buildFeatureLines(mesh);
    const std::vector<PairList>& lines = familyLines(mesh, ridge);
    EXPECT_EQ(testing::graphEdges(lines), pathEdges(chain));
    EXPECT_TRUE(testing::graphEdges(familyLines(mesh, !ridge)).empty());
    for (int i = 0; i < static_cast<int>(chain.size()); ++i) {
        if (i == peak) continue;
        const int towardsPeak = chain[i < peak ? i + 1 : i - 1];
        EXPECT_EQ(lines[chain[i]][0].first, towardsPeak) << i;
        EXPECT_EQ(lines[chain[i]][0].second, -1) << i;
    }
    EXPECT_TRUE(lines[isolated].empty());
    EXPECT_EQ(familyMarks(mesh, ridge)[isolated], 1);  // building keeps marks
}

INSTANTIATE_TEST_SUITE_P(Features, LineBuilding,
                         ::testing::Values(Family{"ridge", true}, Family{"ravine", false}),
                         [](const auto& info) { return info.param.name; });

// --- pruning -------------------------------------------------------------------------

std::vector<int> spoke(int slice, int length)
{
    std::vector<int> vertices;
    for (int r = 1; r <= length; ++r) vertices.push_back(kDisk.vertex(r, slice));
    return vertices;
}

struct BranchCase {
    std::string name;
    int sideLength;  // vertices on the side spoke
    bool kept;
};

class SideBranch : public ::testing::TestWithParam<BranchCase> {};

// A Y of spokes 0 (5 vertices), 4 (4 vertices) and 8 (the side branch) meeting
// at the centre; growth starts at the outer end of spoke 0, so the centre has
// its parent and two children, and only the shorter child is examined.
TEST_P(SideBranch, IsCutBelowTwoAndAHalfVertices)
{
    const BranchCase& c = GetParam();
    TriangleMesh mesh = kDisk.make();
    testing::setFeatureInputs(mesh, 0.0, 0.0);
    const std::vector<int> stem = spoke(0, 5), longSide = spoke(4, 4), shortSide = spoke(8, c.sideLength);
    markWithStrength(mesh, true, stem, 1.0);
    markWithStrength(mesh, true, longSide, 1.0);
    markWithStrength(mesh, true, shortSide, 1.0);
    markWithStrength(mesh, true, {0}, 1.0);
    markWithStrength(mesh, true, {stem.back()}, 2.0);

    buildFeatureLines(mesh);
    std::vector<int> mainLine(stem.rbegin(), stem.rend());
    mainLine.push_back(0);
    mainLine.insert(mainLine.end(), longSide.begin(), longSide.end());
    Edges expected = pathEdges(mainLine);
    std::vector<int> side = {0};
    side.insert(side.end(), shortSide.begin(), shortSide.end());
    if (c.kept) {
        const Edges sideEdges = pathEdges(side);
        expected.insert(expected.end(), sideEdges.begin(), sideEdges.end());
        std::sort(expected.begin(), expected.end());
    }
    EXPECT_EQ(testing::graphEdges(mesh.ridgeLines), expected);
    for (const int v : shortSide) {
        EXPECT_EQ(mesh.ridgeLines[v].empty(), !c.kept) << v;
        EXPECT_EQ(mesh.ridgeMark[v], 1) << v;
    }
}

INSTANTIATE_TEST_SUITE_P(Features, SideBranch,
                         ::testing::Values(BranchCase{"oneVertex", 1, false}, BranchCase{"twoVertices", 2, false},
                                           BranchCase{"threeVertices", 3, true}),
                         [](const auto& info) { return info.param.name; });

struct SeedCase {
    std::string name;
    int shortSpokeRank;  // 0: the short spoke is the centre's first marked neighbour
    bool kept;
};

class SeedBranches : public ::testing::TestWithParam<SeedCase> {};

// Growth from the centre into three spokes four slices apart, one of them a
// single vertex: the centre's first child is never examined, so a short
// first spoke stays while a short later one is cut.
TEST_P(SeedBranches, FirstChildOfTheSeedIsNeverCut)
{
    const SeedCase& c = GetParam();
    TriangleMesh mesh = kDisk.make();
    testing::setFeatureInputs(mesh, 0.0, 0.0);
    const int first = sliceOf(mesh.vertexRing[0][0]);
    const int step = sliceOf(mesh.vertexRing[0][1]) == (first + 1) % kDisk.slices ? 4 : -4;
    std::vector<int> spokes[3];
    for (int s = 0; s < 3; ++s) {
        spokes[s] = spoke(first + step * s, s == c.shortSpokeRank ? 1 : 4);
        markWithStrength(mesh, true, spokes[s], 1.0);
    }
    markWithStrength(mesh, true, {0}, 5.0);

    buildFeatureLines(mesh);
    ASSERT_EQ(mesh.ridgeLines[0][0].first, spokes[0][0]);
    const int shortVertex = spokes[c.shortSpokeRank][0];
    EXPECT_EQ(mesh.ridgeLines[shortVertex].empty(), !c.kept);
    EXPECT_EQ(mesh.ridgeLines[0].size(), c.kept ? 3 : 2);
}

INSTANTIATE_TEST_SUITE_P(Features, SeedBranches,
                         ::testing::Values(SeedCase{"shortFirstChild", 0, true},
                                           SeedCase{"shortSecondChild", 1, false},
                                           SeedCase{"shortThirdChild", 2, false}),
                         [](const auto& info) { return info.param.name; });

// --- growth order within one tree --------------------------------------------------------

struct CostCase {
    std::string name;
    double firstStrength;
    double secondStrength;
    bool parentIsFirst;
};

class GrowthCost : public ::testing::TestWithParam<CostCase> {};

// The seed (the centre, strength 3) reaches two neighbouring ring-1 vertices
// at the same distance; both see one ring-2 vertex. Whichever is queued first
// (the one whose strength is nearer the seed's, the edge cost being
// length x 2/3 (k - 3)^2) claims that vertex.
TEST_P(GrowthCost, CheaperChildIsExpandedFirst)
{
    const CostCase& c = GetParam();
    TriangleMesh mesh = kDisk.make();
    testing::setFeatureInputs(mesh, 0.0, 0.0);
    const int first = mesh.vertexRing[0][0], second = mesh.vertexRing[0][1];
    int shared = -1;
    for (const int w : mesh.vertexRing[first])
        for (const int u : mesh.vertexRing[second])
            if (w == u && w != 0) shared = w;
    ASSERT_GE(shared, 0);
    markWithStrength(mesh, true, {0}, 3.0);
    markWithStrength(mesh, true, {first}, c.firstStrength);
    markWithStrength(mesh, true, {second}, c.secondStrength);
    markWithStrength(mesh, true, {shared}, 0.5);

    buildFeatureLines(mesh);
    ASSERT_EQ(mesh.ridgeLines[shared].size(), 1);
    EXPECT_EQ(mesh.ridgeLines[shared][0].first, c.parentIsFirst ? first : second);
}

INSTANTIATE_TEST_SUITE_P(Features, GrowthCost,
                         ::testing::Values(CostCase{"firstCheaper", 2.5, 1.0, true},
                                           CostCase{"secondCheaper", 1.0, 2.5, false}),
                         [](const auto& info) { return info.param.name; });

TEST(BranchCut, RemovesTheWholeSubtreeBelowTheCut)
{
    // Path 0 - 1 - 2 - 3 with a fork 2 - 4: cutting (1, 2) leaves only vertex 0
    // linked to 1.
    std::vector<PairList> graph(5);
    for (const auto& [u, w] : Edges{{0, 1}, {1, 2}, {2, 3}, {2, 4}}) {
        graph[u].append(w, -1);
        graph[w].append(u, -1);
    }
    cutBranch(graph, 1, 2);
    EXPECT_EQ(testing::graphEdges(graph), (Edges{{0, 1}}));
    for (int v : {2, 3, 4}) EXPECT_TRUE(graph[v].empty()) << v;
}

// Random marks and strengths on a 200 x 200 grid: thousands of components,
// each grown and pruned on a thread of its own, give the lines of one
// thread; so do they when some strengths are NaN (the growth order then
// decides each tree's seed).
TEST(LineBuilding, ManyComponentsGiveTheSameLinesOnOneAndEightThreads)
{
    for (const int nanEvery : {0, 97}) {
        SCOPED_TRACE("NaN every " + std::to_string(nanEvery));
        TriangleMesh input = ::polyfold::testing::makeGrid(200, 200, 1.0);
        testing::setFeatureInputs(input, 0.0, 0.0);
        unsigned state = 777;
        const auto next = [&state] { return (state = state * 1103515245u + 12345u) >> 16 & 0x7fff; };
        for (int v = 0; v < input.vertexCount; ++v) {
            input.ridgeMark[v] = next() % 100 < 45;
            input.ravineMark[v] = next() % 100 < 35;
            input.maxCurvature[v] = nanEvery && v % nanEvery == 0 ? std::nan("") : next() / 1024.0;
            input.minCurvature[v] = -(next() / 1024.0);
        }
        ::polyfold::testing::ThreadSetting restore;
        std::string single;
        for (const int threads : {1, 8}) {
            setThreadCount(threads);
            TriangleMesh mesh = input;
            buildFeatureLines(mesh);
            const Edges ridges = testing::graphEdges(mesh.ridgeLines);
            EXPECT_GT(ridges.size(), 1000u);
            for (const auto& [u, w] : ridges) EXPECT_TRUE(mesh.ridgeMark[u] && mesh.ridgeMark[w]) << u << "-" << w;
            std::string bytes;
            ::polyfold::testing::appendBytes(bytes, mesh.ridgeLines);
            ::polyfold::testing::appendBytes(bytes, mesh.ravineLines);
            if (threads == 1) single = bytes;
            else EXPECT_TRUE(bytes == single) << "the lines differ on " << threads << " threads";
        }
    }
}

TEST(LineBuilding, MissingMarksGiveEmptyGraphs)
{
    TriangleMesh mesh = kDisk.make();
    testing::setFeatureInputs(mesh, 1.0, 0.0);
    mesh.ridgeMark.clear();
    mesh.ridgeLines.assign(3, PairList{});
    buildFeatureLines(mesh);
    ASSERT_EQ(static_cast<int>(mesh.ridgeLines.size()), mesh.vertexCount);
    ASSERT_EQ(static_cast<int>(mesh.ravineLines.size()), mesh.vertexCount);
    EXPECT_TRUE(testing::graphEdges(mesh.ridgeLines).empty());
}

} // namespace
} // namespace polyfold
