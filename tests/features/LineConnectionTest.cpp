#include "features/LineConnection.h"

#include "features/LineBuilding.h"
#include "tests/features/FeatureFixtures.h"
#include "tests/support/MeshBytes.h"
#include "tests/support/MeshGenerators.h"
#include "tests/support/ThreadSetting.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace polyfold {
namespace {

using testing::Edges;
using testing::familyCurvature;
using testing::familyLines;
using testing::familyMarks;
using testing::otherCurvature;
using testing::pathEdges;

const testing::PolarDisk kDisk;  // 8 rings of 12 slices


// --- one gap on a spoke ---------------------------------------------------------------

// Spoke 0 from ring 1 to ring 7 with ring 4 left unmarked: two pieces of three
// vertices, one apart, lengths exactly 1. The pieces and the gap vertex have
// family curvature 1 (ridges) or -1 (ravines); every other vertex -0.5
// (ridges) or 0.5 (ravines), failing every weak test of the cases. From the loose end (3, 0) the first edge costs
// 1 x (1 - 30)^2 = 841 towards the target curvature (+30 ridges, -30 ravines).
struct GapCase {
    std::string name;
    bool ridge;
    double gapCurvature;       // family sign included
    double gapOtherCurvature;  // the other principal curvature at the gap
    double weak;               // the family's weak threshold
    float maxCost;
    bool bridged;
};

std::vector<int> spokeVertices()
{
    std::vector<int> v;
    for (int r = 1; r <= 7; ++r) v.push_back(kDisk.vertex(r, 0));
    return v;
}

class OneVertexGap : public ::testing::TestWithParam<GapCase> {};

TEST_P(OneVertexGap, IsBridgedWhenTheGapVertexIsAdmitted)
{
    const GapCase& c = GetParam();
    const double sign = c.ridge ? 1.0 : -1.0;
    TriangleMesh mesh = kDisk.make();
    testing::setFeatureInputs(mesh, 0.0, 0.0);
    familyCurvature(mesh, c.ridge).assign(mesh.vertexCount, -0.5 * sign);
    const std::vector<int> line = spokeVertices();
    const int gap = line[3];
    for (const int v : line) {
        familyMarks(mesh, c.ridge)[v] = v != gap;
        familyCurvature(mesh, c.ridge)[v] = sign;
    }
    familyCurvature(mesh, c.ridge)[gap] = c.gapCurvature;
    otherCurvature(mesh, c.ridge)[gap] = c.gapOtherCurvature;

    buildFeatureLines(mesh);
    ConnectOptions options;
    options.maxCost = c.maxCost;
    options.weak = c.ridge ? WeakThresholds{c.weak, 0.0} : WeakThresholds{0.0, c.weak};
    connectFeatureLines(mesh, options);

    const std::vector<PairList>& lines = familyLines(mesh, c.ridge);
    if (c.bridged) {
        EXPECT_EQ(testing::graphEdges(lines), pathEdges(line));
        EXPECT_EQ(familyMarks(mesh, c.ridge)[gap], 1);
        ASSERT_EQ(lines[gap].size(), 2);
        EXPECT_EQ(lines[gap][0].first, line[4]);  // linked to the target first
        EXPECT_EQ(lines[gap][1].first, line[2]);
    } else {
        Edges pieces = pathEdges({line[0], line[1], line[2]});
        const Edges outer = pathEdges({line[4], line[5], line[6]});
        pieces.insert(pieces.end(), outer.begin(), outer.end());
        std::sort(pieces.begin(), pieces.end());
        EXPECT_EQ(testing::graphEdges(lines), pieces);
        EXPECT_EQ(familyMarks(mesh, c.ridge)[gap], 0);
    }
    EXPECT_TRUE(testing::graphEdges(familyLines(mesh, !c.ridge)).empty());
}

INSTANTIATE_TEST_SUITE_P(
    Features, OneVertexGap,
    ::testing::Values(GapCase{"ridgeAdmitted", true, 1.0, 0.0, 0.5, 1e5f, true},
                      GapCase{"ridgeBelowWeak", true, 0.3, 0.0, 0.5, 1e5f, false},
                      GapCase{"ridgeDominated", true, 1.0, -2.0, 0.5, 1e5f, false},
                      GapCase{"ridgeEqualMagnitudes", true, 1.0, -1.0, 0.5, 1e5f, true},
                      GapCase{"ravineAdmitted", false, -1.0, 0.0, -0.5, 1e5f, true},
                      GapCase{"ravineNoneRuleRefusesPositive", false, 0.1, 0.0, 0.0, 1e5f, false},
                      GapCase{"ravineNoneRuleAdmitsNegative", false, -0.1, 0.0, 0.0, 1e5f, true},
                      // First edge 841: within the bound the target, further
                      // away at 1682, is still taken.
                      GapCase{"ridgeWithinCost", true, 1.0, 0.0, 0.5, 850.0f, true},
                      GapCase{"ridgeBeyondCost", true, 1.0, 0.0, 0.5, 830.0f, false},
                      GapCase{"ravineWithinCost", false, -1.0, 0.0, -0.5, 850.0f, true},
                      GapCase{"ravineBeyondCost", false, -1.0, 0.0, -0.5, 830.0f, false}),
    [](const auto& info) { return info.param.name; });

// --- relabelling -------------------------------------------------------------------------

// Ring 3 (twelve vertices, each next to its two ring neighbours) with slices
// 0 and 5 left unmarked: piece A = slices 1 .. 4 and the heavier piece
// B = 6 .. 11. B's first loose end (6) bridges gap 5 to A's end 4, and B
// joins A's piece; then gap 0 lies between two ends of one piece and is not
// bridged, so the line stays open.
TEST(LineConnection, MergedPiecesDoNotCloseOnThemselves)
{
    TriangleMesh mesh = kDisk.make();
    testing::setFeatureInputs(mesh, 0.0, 0.0);
    std::vector<int> ring;
    for (int j = 0; j < kDisk.slices; ++j) {
        const int v = kDisk.vertex(3, j);
        ring.push_back(v);
        mesh.maxCurvature[v] = 1.0;
        mesh.ridgeMark[v] = j != 0 && j != 5;
    }
    buildFeatureLines(mesh);
    connectFeatureLines(mesh, {1e5f, {0.5, 0.0}});

    const std::vector<int> open(ring.begin() + 1, ring.end());
    EXPECT_EQ(testing::graphEdges(mesh.ridgeLines), pathEdges(open));
    EXPECT_EQ(mesh.ridgeMark[ring[5]], 1);
    EXPECT_EQ(mesh.ridgeMark[ring[0]], 0);
    EXPECT_TRUE(mesh.ridgeLines[ring[0]].empty());
}

// --- what is dropped -------------------------------------------------------------------------

// Spoke 0: a strong piece on rings 1 .. 3 followed by weak, unmarked vertices
// on rings 4 .. 6 that lead to no other piece; elsewhere an isolated mark
// that building left without links.
TEST(LineConnection, WeakVerticesWithoutASecondPieceAndLonelyMarksAreDropped)
{
    TriangleMesh mesh = kDisk.make();
    testing::setFeatureInputs(mesh, 0.0, 0.0);
    std::vector<int> strong, weak;
    for (int r = 1; r <= 6; ++r) {
        const int v = kDisk.vertex(r, 0);
        mesh.maxCurvature[v] = 1.0;
        (r <= 3 ? strong : weak).push_back(v);
    }
    testing::markVertices(mesh.ridgeMark, {strong[0], strong[1], strong[2]});
    const int lonely = kDisk.vertex(5, 6);
    mesh.maxCurvature[lonely] = 3.0;
    testing::markVertices(mesh.ridgeMark, {lonely});
    testing::markVertices(mesh.ravineMark, {kDisk.vertex(2, 9)});

    buildFeatureLines(mesh);
    connectFeatureLines(mesh, {1e5f, {0.5, -0.5}});
    EXPECT_EQ(testing::graphEdges(mesh.ridgeLines), pathEdges(strong));
    for (const int v : weak) EXPECT_EQ(mesh.ridgeMark[v], 0) << v;
    EXPECT_EQ(mesh.ridgeMark[lonely], 0);
    EXPECT_EQ(mesh.ravineMark[kDisk.vertex(2, 9)], 0);
    for (const int v : strong) EXPECT_EQ(mesh.ridgeMark[v], 1) << v;
}

// --- many joins, searched ahead on several threads ------------------------------------------

// Builds and connects the lines of `input` on one thread and on eight, where
// the searches are made ahead, checks each result with `check` and compares
// their bytes.
template <typename Check>
void expectSameLinesOnOneAndEightThreads(const TriangleMesh& input, const ConnectOptions& options, Check check)
{
    ::polyfold::testing::ThreadSetting restore;
    std::string single;
    for (const int threads : {1, 8}) {
        SCOPED_TRACE(std::to_string(threads) + " threads");
        setThreadCount(threads);
        TriangleMesh mesh = input;
        buildFeatureLines(mesh);
        connectFeatureLines(mesh, options);
        check(mesh);
        const std::string bytes = ::polyfold::testing::meshBytes(mesh);
        if (threads == 1) single = bytes;
        else EXPECT_TRUE(bytes == single) << "the lines differ on " << threads << " threads";
    }
}

constexpr int kGrid = 60;
int gridVertex(int x, int y) { return x + (kGrid + 1) * y; }

// Ridge rows (y = 0 mod 4) and ravine rows (y = 2 mod 4) of pieces two
// vertices long, one weak vertex apart, their strengths varying along the
// rows; the rows between fail both weak tests. Each join relabels a piece or
// uses up a loose end that later searches had seen, and in the end every row
// but its last, lone vertex is one line.
TEST(LineConnection, RowsOfShortPiecesBecomeLinesOnAnyThreadCount)
{
    TriangleMesh input = ::polyfold::testing::makeGrid(kGrid, kGrid, 1.0);
    testing::setFeatureInputs(input, -0.5, 0.5);
    Edges rows[2];  // ravines, ridges
    for (int y = 0; y <= kGrid; y += 2) {
        const bool ridge = y % 4 == 0;
        std::vector<int> row;
        for (int x = 0; x <= kGrid; ++x) {
            const int v = gridVertex(x, y);
            const double strength = 1.0 + 0.01 * ((7 * x + 3 * y) % 13);
            (ridge ? input.maxCurvature : input.minCurvature)[v] = ridge ? strength : -strength;
            (ridge ? input.ridgeMark : input.ravineMark)[v] = x % 3 != 2;
            if (x < kGrid - 1) row.push_back(v);  // x = 60 is a piece of one: dropped
        }
        const Edges path = pathEdges(row);
        rows[ridge].insert(rows[ridge].end(), path.begin(), path.end());
    }
    for (Edges& family : rows) std::sort(family.begin(), family.end());
    expectSameLinesOnOneAndEightThreads(input, {1e5f, {0.5, -0.5}}, [&](const TriangleMesh& mesh) {
        for (const bool ridge : {false, true}) EXPECT_EQ(testing::graphEdges(familyLines(mesh, ridge)), rows[ridge]) << ridge;
    });
}

// Marked 2 x 2 blocks, one vertex apart, alternately ridges and ravines,
// every vertex passing the weak tests, strengths varying: each loose end has
// several targets, which the ends before it take.
TEST(LineConnection, CompetingEndsJoinAlikeOnAnyThreadCount)
{
    TriangleMesh input = ::polyfold::testing::makeGrid(kGrid, kGrid, 1.0);
    testing::setFeatureInputs(input, 0.0, 0.0);
    int marked = 0;
    for (int y = 0; y <= kGrid; ++y)
        for (int x = 0; x <= kGrid; ++x) {
            const int v = gridVertex(x, y);
            const double strength = 1.0 + 0.05 * ((7 * x + 11 * y) % 17);
            const bool ridge = (x / 3 + y / 3) % 2 == 0;
            input.maxCurvature[v] = ridge ? strength : 0.6;
            input.minCurvature[v] = ridge ? -0.6 : -strength;
            const int mark = x % 3 != 2 && y % 3 != 2;
            (ridge ? input.ridgeMark : input.ravineMark)[v] = mark;
            marked += mark;
        }
    expectSameLinesOnOneAndEightThreads(input, {1e5f, {0.5, -0.5}}, [&](const TriangleMesh& mesh) {
        int after = 0;
        for (int v = 0; v < mesh.vertexCount; ++v) after += mesh.ridgeMark[v] + mesh.ravineMark[v];
        EXPECT_GT(after, marked) << "no path was added";
    });
}

// The ring case above many times over: square loops of marks with a gap in
// the middle of the bottom and the top side, the piece on the right weaker.
// Once the bottom gap is bridged the loop is one piece, and the search from
// the top end, which may have been made before, must not close it.
TEST(LineConnection, LoopsStayOpenOnAnyThreadCount)
{
    constexpr int side = 4, spacing = 6;
    TriangleMesh input = ::polyfold::testing::makeGrid(kGrid, kGrid, 1.0);
    testing::setFeatureInputs(input, -0.5, 0.0);
    std::vector<std::pair<int, int>> corners;
    for (int y0 = 1; y0 + side < kGrid; y0 += spacing)
        for (int x0 = 1; x0 + side < kGrid; x0 += spacing) {
            corners.emplace_back(x0, y0);
            std::vector<int> loop;  // anticlockwise from the lower left corner
            for (int i = 0; i < side; ++i) loop.push_back(gridVertex(x0 + i, y0));
            for (int i = 0; i < side; ++i) loop.push_back(gridVertex(x0 + side, y0 + i));
            for (int i = 0; i < side; ++i) loop.push_back(gridVertex(x0 + side - i, y0 + side));
            for (int i = 0; i < side; ++i) loop.push_back(gridVertex(x0, y0 + side - i));
            for (std::size_t i = 0; i < loop.size(); ++i) {
                input.maxCurvature[loop[i]] = i >= 2 && i <= 10 ? 1.0 : 2.0;
                input.ridgeMark[loop[i]] = i != 2 && i != 10;
            }
        }
    expectSameLinesOnOneAndEightThreads(input, {1e5f, {0.5, 0.0}}, [&](const TriangleMesh& mesh) {
        for (const auto& [x0, y0] : corners) {
            EXPECT_EQ(mesh.ridgeMark[gridVertex(x0 + 2, y0)], 1) << x0 << "," << y0;
            EXPECT_EQ(mesh.ridgeMark[gridVertex(x0 + 2, y0 + side)], 0) << x0 << "," << y0;
        }
    });
}

TEST(LineConnection, WithoutGraphsNothingChanges)
{
    TriangleMesh mesh = kDisk.make();
    testing::setFeatureInputs(mesh, 1.0, 0.0);
    mesh.ridgeMark.assign(mesh.vertexCount, 1);
    connectFeatureLines(mesh, {});
    for (int v = 0; v < mesh.vertexCount; ++v) EXPECT_EQ(mesh.ridgeMark[v], 1) << v;
}

} // namespace
} // namespace polyfold
