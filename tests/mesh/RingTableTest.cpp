#include "mesh/RingTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace polyfold {
namespace {

std::vector<int> listOf(const RingTable& table, int element)
{
    const std::span<const int> items = table[element];
    return {items.begin(), items.end()};
}

TEST(RingTable, FillInOrderGivesTheListsOfAssignInOrder)
{
    const std::vector<std::vector<int>> lists = {{4, 5, 6}, {}, {7}, {8, 9}, {}};
    RingTable assigned;
    assigned.reset(static_cast<int>(lists.size()));
    RingTable::Items starts = {0}, items;
    for (int e = 0; e < static_cast<int>(lists.size()); ++e) {
        assigned.assign(e, lists[e]);
        items.insert(items.end(), lists[e].begin(), lists[e].end());
        starts.push_back(static_cast<int>(items.size()));
    }
    RingTable filled;
    filled.fillInOrder(starts, items);

    ASSERT_FALSE(filled.absent());
    ASSERT_EQ(filled.elementCount(), assigned.elementCount());
    for (int e = 0; e < filled.elementCount(); ++e) {
        EXPECT_EQ(filled.count(e), assigned.count(e));
        EXPECT_EQ(listOf(filled, e), listOf(assigned, e));
    }
}

// Each list's slot is exactly its length, as after assign: a shorter list
// stays in place, a longer one moves without disturbing its neighbours.
TEST(RingTable, FilledListsShrinkInPlaceAndGrowOutOfPlace)
{
    RingTable t;
    t.fillInOrder({0, 2, 5}, {1, 2, 3, 4, 5});
    const int shorter[] = {6};
    t.assign(1, shorter);
    EXPECT_EQ(listOf(t, 0), (std::vector<int>{1, 2}));
    EXPECT_EQ(listOf(t, 1), (std::vector<int>{6}));
    const int longer[] = {7, 8, 9};
    t.assign(0, longer);
    EXPECT_EQ(listOf(t, 0), (std::vector<int>{7, 8, 9}));
    EXPECT_EQ(listOf(t, 1), (std::vector<int>{6}));
}

TEST(RingTable, FillInOrderWithoutStartsLeavesTheTableAbsent)
{
    RingTable t;
    t.reset(3);
    t.fillInOrder({}, {});
    EXPECT_TRUE(t.absent());
}

// Data derived from a table is kept while its stamp stays: every change gives
// a stamp no table had before, a copy keeps the stamp with the lists.
TEST(RingTable, StampChangesWithEveryChangeAndTravelsWithCopies)
{
    RingTable t;
    t.fillInOrder({0, 2, 3}, {1, 2, 0});
    std::vector<std::uint64_t> seen = {t.stamp()};
    const RingTable copy = t;
    EXPECT_EQ(copy.stamp(), t.stamp());

    const int one[] = {4};
    t.assign(1, one);
    seen.push_back(t.stamp());
    t.mutableRing(0)[0] = 5;
    seen.push_back(t.stamp());
    t.reset(2);
    seen.push_back(t.stamp());
    t.clear();
    seen.push_back(t.stamp());
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(std::adjacent_find(seen.begin(), seen.end()), seen.end()) << "a stamp repeated";
    EXPECT_EQ(listOf(copy, 0), (std::vector<int>{1, 2}));

    RingTable moved = std::move(t);
    EXPECT_EQ(moved.stamp(), seen.back());
    EXPECT_TRUE(t.absent());
    EXPECT_EQ(t.stamp(), RingTable{}.stamp());
}

} // namespace
} // namespace polyfold
