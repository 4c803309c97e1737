/*
 * Keeps many int lists in one block, with a slot per element recording where its list lies. Each
 * change takes a new stamp, while a move hands the stamp over with the lists. The slots must be
 * sized by reset or fillInOrder before assign.
 */
#include "mesh/RingTable.h"

#include "mesh/Parallel.h"
#include "mesh/Stamp.h"

#include <algorithm>
#include <utility>

namespace polyfold {

void RingTable::renewStamp() { stamp_ = newStamp(); }

RingTable::RingTable(RingTable&& other) noexcept
    : slot_(std::exchange(other.slot_, {})), data_(std::exchange(other.data_, {})),
      stamp_(std::exchange(other.stamp_, 0))
{
}

RingTable& RingTable::operator=(RingTable&& other) noexcept
{
    slot_ = std::exchange(other.slot_, {});
    data_ = std::exchange(other.data_, {});
    stamp_ = std::exchange(other.stamp_, 0);
    return *this;
}

void RingTable::clear()
{
    renewStamp();
    slot_ = {};
    data_ = {};
}

void RingTable::reset(int elements, std::size_t reserveItems)
{
    renewStamp();
    slot_.assign(elements, Slot{0, 0, 0});
    data_.clear();
    data_.reserve(reserveItems);
}

void RingTable::assign(int element, std::span<const int> items)
{
    renewStamp();
    const int n = static_cast<int>(items.size());
    Slot& s = slot_[element];
    // Capacity never shrinks here: a slot of capacity 6 takes 5 items in place, while 7 are
    // appended and its old range goes unused.
    if (n > s.capacity) {
        s.offset = static_cast<int>(data_.size());
        s.capacity = n;
        data_.insert(data_.end(), items.begin(), items.end());
    } else {
        std::copy(items.begin(), items.end(), data_.begin() + s.offset);
    }
    s.length = n;
}

void RingTable::fillInOrder(Items starts, Items items)
{
    renewStamp();
    const std::size_t elements = starts.empty() ? 0 : starts.size() - 1;
    slot_.resize(elements);
    parallelFor(elements, [&](std::size_t e) {
        // starts {0, 3, 3, 7} gives three lists of lengths 3, 0 and 4, with no spare room.
        const int length = starts[e + 1] - starts[e];
        slot_[e] = {starts[e], length, length};
    });
    data_ = std::move(items);
}

} // namespace polyfold
