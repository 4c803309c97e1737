#include "smoothing/RidgeLineFairing.h"

#include "mesh/LineGraph.h"
#include "smoothing/Smoother.h"
#include "tests/support/MeshGenerators.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

using namespace polyfold;
using namespace polyfold::testing;

namespace {

constexpr int cells = 10;

// Unit grid in z = 0: vertex (x, y) has index y * 11 + x; its ring is
// (x +- 1, y), (x, y +- 1), (x + 1, y + 1) and (x - 1, y - 1).
int at(int x, int y) { return y * (cells + 1) + x; }

// Ring steps between two grid vertices.
int ringDistance(int x0, int y0, int x1, int y1)
{
    const int dx = x1 - x0, dy = y1 - y0;
    return (dx >= 0) == (dy >= 0) ? std::max(std::abs(dx), std::abs(dy)) : std::abs(dx) + std::abs(dy);
}

class RidgeLineFairing : public ::testing::Test {
protected:
    RidgeLineFairing() : grid(makeGrid(cells, cells, 1.0)), original(grid.vertices)
    {
        resetLineGraph(grid.ridgeLines, grid.vertexCount);
        resetLineGraph(grid.ravineLines, grid.vertexCount);
    }

    void link(std::vector<PairList>& graph, std::pair<int, int> from, std::pair<int, int> to)
    {
        linkInGraph(graph, at(from.first, from.second), at(to.first, to.second));
    }
    Vec3f position(int x, int y) const { return grid.vertices[at(x, y)]; }
    Vec3f originalPosition(int x, int y) const { return original[at(x, y)]; }

    TriangleMesh grid;
    Vec3fArray original;
};

TEST_F(RidgeLineFairing, AZigZagLineStraightensAlongTheSurfaceWhileFarVerticesStay)
{
    // Line through (x, 4) for odd x and (x, 5) for even x, x = 1 .. 9, half
    // of it in each graph.
    auto lineY = [](int x) { return x % 2 ? 4 : 5; };
    for (int x = 1; x < 9; ++x) link(x < 5 ? grid.ridgeLines : grid.ravineLines, {x, lineY(x)}, {x + 1, lineY(x + 1)});
    constexpr int iterations = 10;
    constexpr float step = 0.1f;
    Smoother smoother;
    smoother.setMesh(&grid);
    smoother.smoothRidgeLines(iterations, step);

    // On the flat grid each line vertex follows y_i += step ((y_i-1 + y_i+1) / 2 - y_i), the ends stay.
    std::vector<double> y;
    for (int x = 1; x <= 9; ++x) y.push_back(lineY(x));
    for (int it = 0; it < iterations; ++it) {
        std::vector<double> next = y;
        for (std::size_t i = 1; i + 1 < y.size(); ++i) next[i] += step * ((y[i - 1] + y[i + 1]) / 2 - y[i]);
        y = next;
    }
    double largestStep = 0.0;
    for (int x = 1; x <= 9; ++x) {
        const Vec3f p = position(x, lineY(x));
        EXPECT_FLOAT_EQ(p.x, static_cast<float>(x));
        EXPECT_NEAR(p.y, y[x - 1], 1e-5) << "x = " << x;
        EXPECT_EQ(p.z, 0.0f);
        if (x > 1) largestStep = std::max(largestStep, std::abs(y[x - 1] - y[x - 2]));
    }
    EXPECT_LT(largestStep, 0.5);

    for (int vy = 0; vy <= cells; ++vy)
        for (int vx = 0; vx <= cells; ++vx) {
            int nearest = 1000;
            for (int x = 1; x <= 9; ++x) nearest = std::min(nearest, ringDistance(x, lineY(x), vx, vy));
            EXPECT_EQ(position(vx, vy).z, 0.0f);
            if (nearest >= 3) {
                EXPECT_EQ(position(vx, vy), originalPosition(vx, vy)) << vx << "," << vy;
            }
        }
}

TEST_F(RidgeLineFairing, OneStepMovesTheLineThenTheBandByTheSecondOrderUmbrella)
{
    // Ends (4, 4) and (6, 4) stay; (5, 5) moves to (5, 4.9). Then the
    // umbrellas are (0, 0.1) at (5, 5) and (0, -1/60) at its six ring
    // neighbours, zero elsewhere, so at (5, 6) E = (0.1 - 2/60) / 6 + 1/60
    // = 1/36 and the vertex moves by -0.1 E.
    link(grid.ridgeLines, {4, 4}, {5, 5});
    link(grid.ridgeLines, {5, 5}, {6, 4});
    smoothRidgeLines(grid, 1, 0.1f);
    EXPECT_EQ(position(4, 4), originalPosition(4, 4));
    EXPECT_EQ(position(6, 4), originalPosition(6, 4));
    EXPECT_FLOAT_EQ(position(5, 5).y, 4.9f);
    EXPECT_FLOAT_EQ(position(5, 5).x, 5.0f);
    EXPECT_FLOAT_EQ(position(5, 6).x, 5.0f);
    EXPECT_NEAR(position(5, 6).y, 6.0 - 0.1 / 36.0, 1e-6);
}

TEST_F(RidgeLineFairing, JunctionsStayWhileTheirBandMoves)
{
    // (5, 5) has three line neighbours; (4, 6) lies between (5, 5) and (3, 6).
    link(grid.ridgeLines, {5, 5}, {4, 6});
    link(grid.ridgeLines, {4, 6}, {3, 6});
    link(grid.ravineLines, {5, 5}, {6, 4});
    link(grid.ravineLines, {5, 5}, {7, 7});
    smoothRidgeLines(grid, 1, 0.1f);
    EXPECT_EQ(position(5, 5), originalPosition(5, 5));
    EXPECT_FLOAT_EQ(position(4, 6).y, 5.95f);
    // (5, 6) is next to the junction and to the moved (4, 6).
    EXPECT_NE(position(5, 6), originalPosition(5, 6));
}

TEST_F(RidgeLineFairing, BoundaryVerticesMoveOnlyAsLineVertices)
{
    // The boundary vertex (3, 0) lies between (2, 1) and (4, 1).
    link(grid.ridgeLines, {2, 1}, {3, 0});
    link(grid.ridgeLines, {3, 0}, {4, 1});
    smoothRidgeLines(grid, 1, 0.1f);
    EXPECT_FLOAT_EQ(position(3, 0).y, 0.1f);
    // (2, 0) is on the boundary beside the moved vertex: its band step is skipped.
    EXPECT_EQ(position(2, 0), originalPosition(2, 0));
    EXPECT_NE(position(3, 1), originalPosition(3, 1));
}

TEST_F(RidgeLineFairing, NothingMovesWithoutLinesOrIterations)
{
    grid.vertexNormals.assign(grid.vertexCount, Vec3f{1, 0, 0});
    smoothRidgeLines(grid, 3, 0.1f);
    EXPECT_EQ(grid.vertices, original);
    EXPECT_EQ(grid.vertexNormals, Vec3fArray(grid.vertexCount, Vec3f{0, 0, 1}));

    link(grid.ridgeLines, {4, 4}, {5, 5});
    link(grid.ridgeLines, {5, 5}, {6, 4});
    smoothRidgeLines(grid, 0, 0.1f);
    EXPECT_EQ(grid.vertices, original);

    grid.ridgeLines.clear();  // absent graphs: no lines
    grid.ravineLines.clear();
    smoothRidgeLines(grid, 2, 0.1f);
    EXPECT_EQ(grid.vertices, original);
}

} // namespace
