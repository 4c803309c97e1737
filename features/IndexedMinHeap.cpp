// Array-embedded binary heap with a position index (Williams 1964).
#include "features/IndexedMinHeap.h"

namespace polyfold {

// Orders elements by keys stored outside the heap, with position_ as the inverse of items_, so an
// element whose key fell is sifted up from where it sits. Callers write the key before
// pushOrDecrease. That call only sifts up, so a key must not rise while its element is held.
IndexedMinHeap::IndexedMinHeap(const std::vector<float>& keys)
    : keys_(keys), position_(keys.size(), -1)
{
}

void IndexedMinHeap::place(int at, int element)
{
    items_[at] = element;
    position_[element] = at;
}

void IndexedMinHeap::siftUp(int at)
{
    const int element = items_[at];
    while (at > 0) {
        const int parent = (at - 1) / 2;
        if (!(keys_[element] < keys_[items_[parent]])) break;
        place(at, items_[parent]);
        at = parent;
    }
    place(at, element);
}

void IndexedMinHeap::siftDown(int at)
{
    const int count = static_cast<int>(items_.size());
    const int element = items_[at];
    while (true) {
        int child = 2 * at + 1;
        if (child >= count) break;
        if (child + 1 < count && keys_[items_[child + 1]] < keys_[items_[child]]) ++child;
        if (!(keys_[items_[child]] < keys_[element])) break;
        place(at, items_[child]);
        at = child;
    }
    place(at, element);
}

void IndexedMinHeap::pushOrDecrease(int element)
{
    // keys_ may have grown since the last call; new entries start at -1, not in the heap.
    if (static_cast<std::size_t>(element) >= position_.size()) position_.resize(keys_.size(), -1);
    if (position_[element] < 0) {
        items_.push_back(element);
        position_[element] = static_cast<int>(items_.size()) - 1;
    }
    siftUp(position_[element]);
}

void IndexedMinHeap::pop()
{
    position_[items_.front()] = -1;
    const int last = items_.back();
    items_.pop_back();
    // If one element was held, last is the popped one, and placing it would undo its -1.
    if (items_.empty()) return;
    place(0, last);
    siftDown(0);
}

void IndexedMinHeap::clear()
{
    // Must come before items_ is emptied, as it alone lists the positions to reset.
    for (const int element : items_) position_[element] = -1;
    items_.clear();
}

} // namespace polyfold
