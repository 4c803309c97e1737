#include "features/PieceLabels.h"

#include "tests/support/MeshGenerators.h"

#include <gtest/gtest.h>

namespace polyfold {
namespace {

// A 10 x 2 grid (vertex x + 11 y): row y = 1 from x = 1 to 7 is piece P (its
// vertices are next to each other only along the row), vertex (9, 1) alone is
// piece Q.
struct Row {
    TriangleMesh mesh = testing::makeGrid(10, 2, 1.0);
    std::vector<int> marks;

    Row() : marks(mesh.vertexCount, 0)
    {
        for (int x = 1; x <= 7; ++x) marks[at(x)] = 1;
        marks[at(9)] = 1;
    }
    static int at(int x) { return x + 11; }
};

TEST(PieceLabels, ComponentsOverMeshEdgesInIndexOrder)
{
    Row row;
    PieceLabels pieces(row.mesh, row.marks);
    EXPECT_EQ(pieces.pieceCount(), 2);
    for (int x = 1; x <= 7; ++x) EXPECT_EQ(pieces.pieceOf(Row::at(x)), 0) << x;
    EXPECT_EQ(pieces.pieceOf(Row::at(9)), 1);
    EXPECT_EQ(pieces.pieceOf(Row::at(8)), PieceLabels::kNoPiece);
    EXPECT_EQ(pieces.pieceOf(0), PieceLabels::kNoPiece);
}

TEST(PieceLabels, WholePieceJoinsAnotherWhateverTheirSizes)
{
    Row row;
    PieceLabels pieces(row.mesh, row.marks);
    const int q = pieces.pieceOf(Row::at(9));
    pieces.assign(Row::at(8), q);  // a path vertex between them
    pieces.absorbRegion(Row::at(7), q);
    for (int x = 1; x <= 9; ++x) EXPECT_EQ(pieces.pieceOf(Row::at(x)), pieces.pieceOf(Row::at(9))) << x;
}

TEST(PieceLabels, OnlyTheRegionReachedFromTheVertexMoves)
{
    // A path through P's vertex (4, 1) gives it to Q: P falls apart into
    // x = 1 .. 3 and x = 5 .. 7, and absorbing from (5, 1) moves only the
    // second part.
    Row row;
    PieceLabels pieces(row.mesh, row.marks);
    const int p = pieces.pieceOf(Row::at(1));
    const int q = pieces.pieceOf(Row::at(9));
    pieces.assign(Row::at(4), q);
    pieces.absorbRegion(Row::at(5), q);
    for (int x = 5; x <= 7; ++x) EXPECT_EQ(pieces.pieceOf(Row::at(x)), q) << x;
    for (int x = 1; x <= 3; ++x) EXPECT_EQ(pieces.pieceOf(Row::at(x)), p) << x;
    EXPECT_EQ(pieces.pieceOf(Row::at(4)), q);

    // The remaining part is again a whole piece.
    pieces.absorbRegion(Row::at(3), q);
    for (int x = 1; x <= 9; ++x) {
        if (x == 8) continue;
        EXPECT_EQ(pieces.pieceOf(Row::at(x)), pieces.pieceOf(Row::at(9))) << x;
    }
}

TEST(PieceLabels, RegionsFollowTheLabelsAfterMovesAndCuts)
{
    // Single marked vertices at x = 1, 3, 5, 9 of row y = 1: labels 0 .. 3.
    TriangleMesh mesh = testing::makeGrid(10, 2, 1.0);
    std::vector<int> marks(mesh.vertexCount, 0);
    for (int x : {1, 3, 5, 9}) marks[Row::at(x)] = 1;
    PieceLabels pieces(mesh, marks);
    auto label = [&](int x) { return pieces.pieceOf(Row::at(x)); };
    ASSERT_EQ(label(9), 3);

    pieces.assign(Row::at(2), 0);        // 1 2 | 3 | 4 5 after the next line
    pieces.assign(Row::at(4), 2);
    pieces.absorbRegion(Row::at(3), 0);  // 3 joins 1 2
    EXPECT_EQ(label(1), 0);
    EXPECT_EQ(label(3), 0);
    EXPECT_EQ(label(4), 2);
    pieces.absorbRegion(Row::at(5), 0);  // 4 5 join: 1 .. 5 carry label 0
    for (int x = 1; x <= 5; ++x) EXPECT_EQ(label(x), 0) << x;

    pieces.assign(Row::at(3), 3);        // cuts 1 2 from 4 5
    pieces.absorbRegion(Row::at(1), 3);  // only 1 2 are reached from 1
    EXPECT_EQ(label(1), 3);
    EXPECT_EQ(label(2), 3);
    EXPECT_EQ(label(4), 0);
    EXPECT_EQ(label(5), 0);

    // 1 2 3 now form one region of label 3: all of it is reached from 3.
    pieces.absorbRegion(Row::at(3), 0);
    for (int x = 1; x <= 5; ++x) EXPECT_EQ(label(x), 0) << x;
    EXPECT_EQ(label(9), 3);
}

TEST(PieceLabels, PieceConnectedAroundTheLeavingVertexStaysOneRegion)
{
    // An 8 x 2 grid (vertex x + 9 y): the block x = 1 .. 5, y = 0 .. 2 without
    // (2, 1) and (4, 1) is piece 0, vertex (7, 1) piece 1. Without (3, 1) the
    // block's neighbours of (3, 1) lie in two runs of its ring, yet the block
    // stays connected around the holes.
    TriangleMesh mesh = testing::makeGrid(8, 2, 1.0);
    auto at = [](int x, int y) { return x + 9 * y; };
    std::vector<int> marks(mesh.vertexCount, 0);
    for (int y = 0; y <= 2; ++y)
        for (int x = 1; x <= 5; ++x) marks[at(x, y)] = 1;
    marks[at(2, 1)] = marks[at(4, 1)] = 0;
    marks[at(7, 1)] = 1;
    PieceLabels pieces(mesh, marks);
    ASSERT_EQ(pieces.pieceCount(), 2);

    pieces.assign(at(3, 1), 1);
    pieces.absorbRegion(at(1, 0), 1);
    for (int v = 0; v < mesh.vertexCount; ++v)
        if (marks[v]) {
            EXPECT_EQ(pieces.pieceOf(v), 1) << v;
        }
}

} // namespace
} // namespace polyfold
