// Indexed binary min-heap of edge indices keyed by float cost (Williams 1964),
// with 1-based positions and a position per item so that a key can be raised,
// lowered or removed in logarithmic time.
#pragma once

#include <limits>
#include <vector>

namespace polyfold {

class EdgeHeap {
public:
    // Room for items 0 .. itemCount - 1, none of them in the heap.
    void reset(int itemCount);
    void release();

    bool empty() const { return size_ == 0; }
    int size() const { return size_; }
    bool contains(int item) const { return position_[item] >= 0; }
    int positionOf(int item) const { return position_[item]; }  // 1-based, -1 when out
    int itemAt(int position) const { return heap_[position].item; }
    float keyAt(int position) const { return heap_[position].key; }
    // The key of an item in the heap.
    float key(int item) const { return heap_[position_[item]].key; }

    // Places the item at position size + 1 and sifts it up.
    void insert(int item, float key);
    // Takes the item at the root out of the heap.
    int pop();
    // Sets a new key: inserts an item that is out of the heap, sifts down one
    // at the root or whose parent's key is not greater, and sifts up otherwise.
    void update(int item, float key);
    // Takes an item out: its key set below every other (minus infinity),
    // sifted up to the root, popped.
    void remove(int item);

    // Request, ahead of an update of the item, the cache line of its
    // position, then (once that has arrived) the entries the update reads
    // first: its own, its parent's and its children's.
    void prefetchPosition(int item) const;
    void prefetchNeighbours(int item) const;

private:
    // Keys sit beside their items so that a sift reads one array.
    struct Entry {
        float key;
        int item;
    };

    void siftUp(int position);
    void siftDown(int position);

    // After the last entry: the key of a missing right child, which no key
    // is above (an equal one keeps the left child, as the missing one would).
    static constexpr float kAbove = std::numeric_limits<float>::infinity();

    std::vector<Entry> heap_;    // heap_[1 .. size_], then the sentinel {kAbove, -1}
    std::vector<int> position_;  // per item
    int size_ = 0;
};

} // namespace polyfold
