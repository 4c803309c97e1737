#include "simplify/EdgeHeap.h"

namespace polyfold {

void EdgeHeap::reset(int itemCount)
{
    heap_.assign(itemCount + 1, Entry{0.0f, -1});
    position_.assign(itemCount, -1);
    size_ = 0;
}

void EdgeHeap::release()
{
    heap_ = {};
    position_ = {};
    size_ = 0;
}

void EdgeHeap::place(int position, Entry entry)
{
    heap_[position] = entry;
    position_[entry.item] = position;
}

void EdgeHeap::siftUp(int position)
{
    const Entry entry = heap_[position];
    // Less than or equal: an item rises above equal keys.
    while (position > 1 && entry.key <= heap_[position / 2].key) {
        place(position, heap_[position / 2]);
        position /= 2;
    }
    place(position, entry);
}

void EdgeHeap::siftDown(int position)
{
    const Entry entry = heap_[position];
    while (position <= size_ / 2) {
        int child = 2 * position;
        if (child + 1 <= size_ && heap_[child + 1].key < heap_[child].key) ++child;
        if (entry.key <= heap_[child].key) break;
        place(position, heap_[child]);
        position = child;
    }
    place(position, entry);
}

void EdgeHeap::insert(int item, float key)
{
    ++size_;
    place(size_, {key, item});
    siftUp(size_);
}

int EdgeHeap::pop()
{
    const int top = heap_[1].item;
    position_[top] = -1;
    if (size_ > 1) place(1, heap_[size_]);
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
    heap_[position].key = -1.0f;
    siftUp(position);
    pop();
}

} // namespace polyfold
