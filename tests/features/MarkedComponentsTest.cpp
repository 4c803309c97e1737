#include "features/MarkedComponents.h"

#include "tests/support/MeshGenerators.h"
#include "tests/support/ThreadSetting.h"

#include <gtest/gtest.h>

namespace polyfold {
namespace {

// A grid of nx x ny squares: vertex x + (nx + 1) y.
struct Grid {
    int nx, ny;
    TriangleMesh mesh = testing::makeGrid(nx, ny, 1.0);
    std::vector<int> marks = std::vector<int>(static_cast<std::size_t>(mesh.vertexCount), 0);
    int at(int x, int y) const { return x + (nx + 1) * y; }
};

TEST(MarkedComponents, NumberedByTheirLowestVertex)
{
    // A hook whose lowest vertex (9, 0) lies at its far end from the row it
    // joins, a lone vertex before it, and a lone vertex after it.
    Grid g{10, 3};
    for (int y = 0; y <= 2; ++y) g.marks[g.at(9, y)] = 1;
    for (int x = 2; x <= 8; ++x) g.marks[g.at(x, 2)] = 1;
    g.marks[g.at(0, 0)] = 1;
    g.marks[g.at(0, 3)] = 1;
    const MarkedComponents c = markedComponents(g.mesh, g.marks);
    EXPECT_EQ(c.count, 3);
    EXPECT_EQ(c.members, 12u);
    EXPECT_EQ(c.of[g.at(0, 0)], 0);
    for (int y = 0; y <= 2; ++y) EXPECT_EQ(c.of[g.at(9, y)], 1) << y;
    for (int x = 2; x <= 8; ++x) EXPECT_EQ(c.of[g.at(x, 2)], 1) << x;
    EXPECT_EQ(c.of[g.at(0, 3)], 2);
    EXPECT_EQ(c.of[g.at(1, 1)], -1);
}

// Every third row of a large grid marked, rows 3 and 6 joined by a column
// at its far right: each row its own component except the joined pair, on
// as many threads as the loops take.
TEST(MarkedComponents, RowsOfALargeGridOnEightThreads)
{
    testing::ThreadSetting restore;
    for (const int threads : {1, 8}) {
        setThreadCount(threads);
        Grid g{400, 150};
        for (int y = 0; y <= g.ny; y += 3)
            for (int x = 0; x <= g.nx; ++x) g.marks[g.at(x, y)] = 1;
        for (int y = 4; y <= 5; ++y) g.marks[g.at(g.nx, y)] = 1;
        const MarkedComponents c = markedComponents(g.mesh, g.marks);
        ASSERT_EQ(c.count, 50) << threads;
        for (int y = 0; y <= g.ny; y += 3) {
            const int expected = y < 6 ? y / 3 : y / 3 - 1;
            for (int x = 0; x <= g.nx; x += 57) EXPECT_EQ(c.of[g.at(x, y)], expected) << x << "," << y;
        }
        EXPECT_EQ(c.of[g.at(g.nx, 5)], 1);
        EXPECT_EQ(c.of[g.at(7, 1)], -1);
    }
}

} // namespace
} // namespace polyfold
