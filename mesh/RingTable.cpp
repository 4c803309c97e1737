#include "mesh/RingTable.h"

#include "mesh/Stamp.h"

#include <algorithm>
#include <utility>

namespace polyfold {

void RingTable::renewStamp() { stamp_ = newStamp(); }

RingTable::RingTable(RingTable&& other) noexcept
    : offset_(std::exchange(other.offset_, {})), length_(std::exchange(other.length_, {})),
      capacity_(std::exchange(other.capacity_, {})), data_(std::exchange(other.data_, {})),
      stamp_(std::exchange(other.stamp_, 0))
{
}

RingTable& RingTable::operator=(RingTable&& other) noexcept
{
    offset_ = std::exchange(other.offset_, {});
    length_ = std::exchange(other.length_, {});
    capacity_ = std::exchange(other.capacity_, {});
    data_ = std::exchange(other.data_, {});
    stamp_ = std::exchange(other.stamp_, 0);
    return *this;
}

void RingTable::clear()
{
    renewStamp();
    offset_ = {};
    length_ = {};
    capacity_ = {};
    data_ = {};
}

void RingTable::reset(int elements, std::size_t reserveItems)
{
    renewStamp();
    offset_.assign(elements, 0);
    length_.assign(elements, 0);
    capacity_.assign(elements, 0);
    data_.clear();
    data_.reserve(reserveItems);
}

void RingTable::assign(int element, std::span<const int> items)
{
    renewStamp();
    const int n = static_cast<int>(items.size());
    if (n > capacity_[element]) {
        offset_[element] = static_cast<int>(data_.size());
        capacity_[element] = n;
        data_.insert(data_.end(), items.begin(), items.end());
    } else {
        std::copy(items.begin(), items.end(), data_.begin() + offset_[element]);
    }
    length_[element] = n;
}

void RingTable::fillInOrder(Items starts, Items items)
{
    renewStamp();
    const std::size_t elements = starts.empty() ? 0 : starts.size() - 1;
    length_.resize(elements);
    for (std::size_t e = 0; e < elements; ++e) length_[e] = starts[e + 1] - starts[e];
    capacity_ = length_;
    starts.resize(elements);
    offset_ = std::move(starts);
    data_ = std::move(items);
}

} // namespace polyfold
