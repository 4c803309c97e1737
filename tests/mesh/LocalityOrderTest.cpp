/*
 * Checks the breadth-first vertex order that places neighbours close together, and how a mesh
 * keeps it. The order and its renamed rings are built on first request, stored on the mesh through
 * a pointer that copies share, and tied to the stamp of the ring table. A separate measure gives
 * the share of ring entries lying far from their vertex.
 */
#include "mesh/LocalityOrder.h"
#include "tests/support/MeshGenerators.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

using namespace polyfold;
using namespace polyfold::testing;

namespace {

// Two triangles sharing edge 1-2, vertex 3 unused, and a separate triangle.
TriangleMesh twoComponents()
{
    return meshFrom({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {5, 5, 5}, {1, 1, 0}, {3, 0, 0}, {4, 0, 0}, {3, 1, 0}},
                    {{0, 1, 2}, {1, 4, 2}, {5, 6, 7}});
}

TEST(LocalityOrder, BreadthFirstFromTheLowestVertexOfEachComponent)
{
    const TriangleMesh mesh = twoComponents();
    // From 0: its ring (1, 2), then 1's new neighbour 4; 3 has no ring; then 5's component.
    EXPECT_EQ(ringBreadthFirstOrder(mesh.vertexRing), (std::vector<int>{0, 1, 2, 4, 3, 5, 6, 7}));
}

TEST(LocalityOrder, RingsNamePositionsInTheSameOrder)
{
    TriangleMesh mesh = makeTorus(3.0, 1.0, 12, 8);
    const LocalityOrder& locality = localityOrderOf(mesh);
    std::vector<int> sorted = locality.order;
    std::sort(sorted.begin(), sorted.end());
    std::vector<int> all(mesh.vertexCount);
    std::iota(all.begin(), all.end(), 0);
    // Must hold before the loop below: order is a permutation, so it can be used to index the
    // rings. Here order[i] is the vertex at position i, and ring[i] lists positions, not vertices.
    ASSERT_EQ(sorted, all);
    for (int i = 0; i < mesh.vertexCount; ++i) {
        const std::span<const int> renamed = locality.ring[i];
        const std::span<const int> own = mesh.vertexRing[locality.order[i]];
        ASSERT_EQ(renamed.size(), own.size());
        for (std::size_t k = 0; k < own.size(); ++k) EXPECT_EQ(locality.order[renamed[k]], own[k]);
    }
}

TEST(LocalityOrder, KeptWhileTheRingsStayAndRebuiltAfterAChange)
{
    TriangleMesh mesh = twoComponents();
    const LocalityOrder* first = &localityOrderOf(mesh);
    EXPECT_EQ(&localityOrderOf(mesh), first);
    const TriangleMesh copy = mesh;
    // The copy also keeps the first order alive, so the pointer stays valid for the comparison
    // after the rebuild.
    EXPECT_EQ(copy.localityOrder.get(), first);

    const int shorter[] = {4, 2};
    // Changing one ring gives the table a new stamp, which makes the stored order stale even
    // though the rebuilt order comes out the same.
    mesh.vertexRing.assign(1, shorter);
    const LocalityOrder& rebuilt = localityOrderOf(mesh);
    EXPECT_EQ(rebuilt.ringStamp, mesh.vertexRing.stamp());
    EXPECT_EQ(rebuilt.order, (std::vector<int>{0, 1, 2, 4, 3, 5, 6, 7}));
    // A rebuild makes a new object; writing into the shared one would change the copy's order too.
    EXPECT_EQ(copy.localityOrder.get(), first);

    mesh.buildConnectivity();
    EXPECT_EQ(mesh.localityOrder, nullptr);
}

TEST(LocalityOrder, FarNeighboursAreCountedOverEveryRingEntry)
{
    RingTable rings;
    rings.reset(8);
    rings.assign(0, std::vector<int>{1, 3, 7});  // 3 and 7 are more than 2 away
    rings.assign(5, std::vector<int>{4, 6, 2});  // 2 is 3 away
    rings.assign(7, std::vector<int>{0});
    // Of 7 entries 4 are far: 3 and 7 from 0, 2 from 5, 0 from 7. A distance equal to the limit is
    // not far, so limit 7 gives 0.
    EXPECT_DOUBLE_EQ(farNeighbourFraction(rings, 2), 4.0 / 7.0);
    EXPECT_DOUBLE_EQ(farNeighbourFraction(rings, 7), 0.0);
    RingTable empty;
    empty.reset(3);
    // No ring entries at all must give 0, not 0 / 0.
    EXPECT_EQ(farNeighbourFraction(empty, 2), 0.0);
}

} // namespace
