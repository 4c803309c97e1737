#include "simplify/EdgeHeap.h"

#include <gtest/gtest.h>

#include <vector>

using namespace polyfold;

namespace {

std::vector<int> layout(const EdgeHeap& heap)
{
    std::vector<int> items;
    for (int p = 1; p <= heap.size(); ++p) {
        items.push_back(heap.itemAt(p));
        EXPECT_EQ(heap.positionOf(heap.itemAt(p)), p);
    }
    return items;
}

// Items 0..4 with keys 5, 3, 3, 1, 3, traced by hand: an item rises above an
// equal key on the way up and stays above an equal child on the way down.
class EdgeHeapSequence : public ::testing::Test {
protected:
    void SetUp() override
    {
        heap.reset(6);
        const float keys[] = {5, 3, 3, 1, 3};
        for (int i = 0; i < 5; ++i) heap.insert(i, keys[i]);
    }
    EdgeHeap heap;
};

TEST_F(EdgeHeapSequence, InsertSiftsUpThroughEqualKeys)
{
    EXPECT_EQ(layout(heap), (std::vector<int>{3, 4, 1, 0, 2}));
    EXPECT_FALSE(heap.contains(5));
    EXPECT_EQ(heap.positionOf(5), -1);
}

TEST_F(EdgeHeapSequence, PopsInTheTracedOrder)
{
    const std::vector<std::vector<int>> after = {{2, 4, 1, 0}, {4, 0, 1}, {1, 0}, {0}, {}};
    const int popped[] = {3, 2, 4, 1, 0};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(heap.pop(), popped[i]);
        EXPECT_EQ(heap.positionOf(popped[i]), -1);
        EXPECT_EQ(layout(heap), after[i]) << "after pop " << i;
    }
    EXPECT_TRUE(heap.empty());
}

TEST_F(EdgeHeapSequence, UpdateMovesTheItemTheRightWay)
{
    const struct {
        const char* name;
        int item;
        float key;
        std::vector<int> expected;
    } cases[] = {
        // Item 0 at position 4, parent key 3 > 2: sifted up past item 4.
        {"lowered below parent", 0, 2.0f, {3, 0, 1, 4, 2}},
        // Lowered to its parent's key: the parent is not greater, sift down (stays).
        {"lowered to parent's key", 0, 3.0f, {3, 4, 1, 0, 2}},
        // The root raised: sifted down to the smaller child's side.
        {"root raised", 3, 4.0f, {4, 2, 1, 0, 3}},
        // Equal to the parent's key: stays where it is.
        {"item 4 unchanged", 4, 3.0f, {3, 4, 1, 0, 2}},
        // Below the root's key: becomes the root.
        {"lowered below root", 2, 0.5f, {2, 3, 1, 0, 4}},
        // Out of the heap: inserted.
        {"inserted", 5, 2.0f, {3, 4, 5, 0, 2, 1}},
    };
    for (const auto& c : cases) {
        SetUp();
        heap.update(c.item, c.key);
        EXPECT_EQ(layout(heap), c.expected) << c.name;
        EXPECT_FLOAT_EQ(heap.key(c.item), c.key) << c.name;
    }
}

TEST_F(EdgeHeapSequence, RemoveTakesTheItemOutAndKeepsTheOrder)
{
    heap.remove(1);
    EXPECT_FALSE(heap.contains(1));
    EXPECT_EQ(heap.size(), 4);
    std::vector<int> order;
    while (!heap.empty()) order.push_back(heap.pop());
    EXPECT_EQ(order, (std::vector<int>{3, 4, 2, 0}));
}

// A removal sifts its item to the root past keys below -1 too (costs are
// errors, but a rounding can take one below zero): the root is the item.
TEST(EdgeHeap, RemoveTakesOutItsItemBelowNegativeKeys)
{
    EdgeHeap heap;
    heap.reset(3);
    heap.insert(0, -5.0f);
    heap.insert(1, 3.0f);
    heap.insert(2, -2.0f);
    heap.remove(1);
    EXPECT_FALSE(heap.contains(1));
    ASSERT_EQ(heap.size(), 2);
    EXPECT_EQ(heap.pop(), 0);
    EXPECT_EQ(heap.pop(), 2);
}

TEST(EdgeHeap, PopsKeysInNonDecreasingOrderThroughManyUpdates)
{
    EdgeHeap heap;
    const int n = 200;
    heap.reset(n);
    unsigned state = 12345;
    auto nextKey = [&state] {
        state = state * 1103515245u + 12345u;
        return static_cast<float>((state >> 16) % 50);
    };
    for (int i = 0; i < n; ++i) heap.insert(i, nextKey());
    for (int i = 0; i < n; i += 3) heap.update(i, nextKey());
    for (int i = 1; i < n; i += 7) heap.remove(i);
    float last = -1.0f;
    int count = 0;
    while (!heap.empty()) {
        const float top = heap.keyAt(1);
        EXPECT_GE(top, last);
        last = top;
        heap.pop();
        ++count;
    }
    EXPECT_EQ(count, n - (n + 5) / 7);
}

} // namespace
