// Binary min-heap of element indices keyed by an external float array, with
// each element's heap position so that a key can be lowered in place.
#pragma once

#include <vector>

namespace polyfold {

class IndexedMinHeap {
public:
    // `keys` is read on every comparison and must outlive the heap; elements
    // are 0 .. keys.size() - 1, and keys may grow meanwhile.
    explicit IndexedMinHeap(const std::vector<float>& keys);

    bool empty() const { return items_.empty(); }
    int top() const { return items_.front(); }
    bool contains(int element) const
    {
        return static_cast<std::size_t>(element) < position_.size() && position_[element] >= 0;
    }
    // Inserts the element, or restores the order after its key was lowered.
    void pushOrDecrease(int element);
    void pop();
    // Removes every element, in time proportional to their number.
    void clear();

private:
    void siftUp(int at);
    void siftDown(int at);
    void place(int at, int element);

    const std::vector<float>& keys_;
    std::vector<int> items_;
    std::vector<int> position_;  // -1 when not in the heap
};

} // namespace polyfold
