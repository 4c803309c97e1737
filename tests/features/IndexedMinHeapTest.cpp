/*
 * Checks pop order and membership of a heap of element indices ordered by keys in a vector the
 * test owns. The heap reads that vector rather than a copy, so each test changes a key first and
 * then calls pushOrDecrease to restore the order.
 */
#include "features/IndexedMinHeap.h"

#include <gtest/gtest.h>

#include <vector>

namespace polyfold {
namespace {

std::vector<int> drain(IndexedMinHeap& heap)
{
    // Empties the heap, so membership checks on queued elements must come before it.
    std::vector<int> order;
    while (!heap.empty()) {
        order.push_back(heap.top());
        heap.pop();
    }
    return order;
}

TEST(IndexedMinHeap, PopsInIncreasingKeyAfterDecreases)
{
    std::vector<float> key = {5, 3, 9, 1, 7, 4, 8, 2, 6, 0};
    IndexedMinHeap heap(key);
    for (int e = 0; e < 9; ++e) heap.pushOrDecrease(e);  // element 9 stays out
    key[2] = 0.5f;  // 9 -> 0.5
    heap.pushOrDecrease(2);
    key[6] = 2.5f;  // 8 -> 2.5
    heap.pushOrDecrease(6);
    EXPECT_FALSE(heap.contains(9));
    EXPECT_TRUE(heap.contains(6));
    EXPECT_EQ(drain(heap), (std::vector<int>{2, 3, 7, 6, 1, 5, 0, 8, 4}));
    EXPECT_FALSE(heap.contains(2));
}

TEST(IndexedMinHeap, ClearForgetsEveryElement)
{
    std::vector<float> key = {3, 2, 1};
    IndexedMinHeap heap(key);
    heap.pushOrDecrease(0);
    heap.pushOrDecrease(2);
    // Element 2 has the smallest key, so it would lead the later drain if it survived.
    heap.clear();
    EXPECT_TRUE(heap.empty());
    EXPECT_FALSE(heap.contains(0));
    heap.pushOrDecrease(1);
    heap.pushOrDecrease(0);
    EXPECT_EQ(drain(heap), (std::vector<int>{1, 0}));
}

// Keys added after the heap was made take part like the first ones.
TEST(IndexedMinHeap, KeysMayGrowAfterConstruction)
{
    std::vector<float> key;
    IndexedMinHeap heap(key);
    for (const float k : {4.0f, 1.0f, 3.0f}) {
        key.push_back(k);
        heap.pushOrDecrease(static_cast<int>(key.size()) - 1);
    }
    // Index 7 has no key yet, and asking about it must still work.
    EXPECT_FALSE(heap.contains(7));
    // Elements 3 to 6 get keys but are never pushed, so they stay out of the drain.
    key.resize(8, 9.0f);
    key[7] = 0.5f;
    heap.pushOrDecrease(7);
    key[0] = 0.0f;
    heap.pushOrDecrease(0);
    EXPECT_EQ(drain(heap), (std::vector<int>{0, 7, 1, 2}));
}

} // namespace
} // namespace polyfold
