#include "simplify/EdgeHeap.h"

#include "mesh/Prefetch.h"

namespace polyfold {

namespace {

// The first eleven levels, which the sifts of every pop pass through.
constexpr int kCachedPositions = 2048;

} // namespace

void EdgeHeap::reset(int itemCount)
{
    heap_.assign(itemCount + 2, Entry{kAbove, -1});
    position_.assign(itemCount, -1);
    size_ = 0;
}

void EdgeHeap::release()
{
    heap_ = {};
    position_ = {};
    size_ = 0;
}

// The sifts work on local copies of the array pointers and the size: the
// position stores are int stores, which could otherwise alias size_ and force
// a reload on every level.
void EdgeHeap::siftUp(int position)
{
    Entry* const heap = heap_.data();
    int* const where = position_.data();
    const Entry entry = heap[position];
    // Less than or equal: an item rises above equal keys.
    while (position > 1 && entry.key <= heap[position / 2].key) {
        const Entry parent = heap[position / 2];
        heap[position] = parent;
        where[parent.item] = position;
        position /= 2;
    }
    heap[position] = entry;
    where[entry.item] = position;
}

void EdgeHeap::siftDown(int position)
{
    Entry* const heap = heap_.data();
    int* const where = position_.data();
    const int size = size_;
    const Entry entry = heap[position];
    while (position <= size / 2) {
        // The right child when strictly smaller, a missing one being the
        // sentinel. Near the root, where the lines are in the cache, chosen
        // without a branch (the comparison goes either way as often); further
        // down by a branch, whose guess starts the next level's read early.
        int child = 2 * position;
        if (position < kCachedPositions)
            child += heap[child + 1].key < heap[child].key;
        else if (heap[child + 1].key < heap[child].key)
            ++child;
        const Entry next = heap[child];
        if (entry.key <= next.key) break;
        heap[position] = next;
        where[next.item] = position;
        position = child;
    }
    heap[position] = entry;
    where[entry.item] = position;
}

void EdgeHeap::prefetchPosition(int item) const { prefetch(&position_[item]); }

void EdgeHeap::prefetchNeighbours(int item) const
{
    const int position = position_[item];
    if (position < 0) return;
    prefetch(&heap_[position]);
    prefetch(&heap_[position / 2]);
    if (2 * position <= size_) prefetch(&heap_[2 * position]);
}

void EdgeHeap::insert(int item, float key)
{
    ++size_;
    heap_[size_] = {key, item};
    heap_[size_ + 1] = {kAbove, -1};
    siftUp(size_);
}

int EdgeHeap::pop()
{
    const int top = heap_[1].item;
    position_[top] = -1;
    if (size_ > 1) heap_[1] = heap_[size_];
    heap_[size_] = {kAbove, -1};
    --size_;
    if (size_ > 0) siftDown(1);
    return top;
}

void EdgeHeap::update(int item, float key)
{
    if (!contains(item)) {
        insert(item, key);
        return;
    }
    const int position = position_[item];
    heap_[position].key = key;
    if (position == 1 || heap_[position / 2].key <= key)
        siftDown(position);
    else
        siftUp(position);
}

void EdgeHeap::remove(int item)
{
    const int position = position_[item];
    heap_[position].key = -std::numeric_limits<float>::infinity();
    siftUp(position);
    pop();
}

} // namespace polyfold
