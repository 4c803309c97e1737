#include "simplify/EdgeHeap.h"

namespace polyfold {

void EdgeHeap::reset(int itemCount)
{
    heap_.assign(itemCount + 1, -1);
    position_.assign(itemCount, -1);
    key_.assign(itemCount, 0.0f);
    size_ = 0;
}

void EdgeHeap::release()
{
    heap_ = {};
    position_ = {};
    key_ = {};
    size_ = 0;
}

void EdgeHeap::place(int position, int item)
{
    heap_[position] = item;
    position_[item] = position;
}

void EdgeHeap::siftUp(int position)
{
    const int item = heap_[position];
    const float k = key_[item];
    // Less than or equal: an item rises above equal keys.
    while (position > 1 && k <= key_[heap_[position / 2]]) {
        place(position, heap_[position / 2]);
        position /= 2;
    }
    place(position, item);
}

void EdgeHeap::siftDown(int position)
{
    const int item = heap_[position];
    const float k = key_[item];
    while (position <= size_ / 2) {
        int child = 2 * position;
        if (child + 1 <= size_ && key_[heap_[child + 1]] < key_[heap_[child]]) ++child;
        if (k <= key_[heap_[child]]) break;
        place(position, heap_[child]);
        position = child;
    }
    place(position, item);
}

void EdgeHeap::insert(int item, float key)
{
    key_[item] = key;
    ++size_;
    place(size_, item);
    siftUp(size_);
}

int EdgeHeap::pop()
{
    const int top = heap_[1];
    position_[top] = -1;
    if (size_ > 1) place(1, heap_[size_]);
    heap_[size_] = -1;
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
    key_[item] = key;
    const int position = position_[item];
    if (position == 1 || key_[heap_[position / 2]] <= key)
        siftDown(position);
    else
        siftUp(position);
}

void EdgeHeap::remove(int item)
{
    key_[item] = -1.0f;
    siftUp(position_[item]);
    pop();
}

} // namespace polyfold
