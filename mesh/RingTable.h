// Per-element int lists (vertex rings, face rings, meet lists) in one flat array:
// an offset and a length per element into a shared data block. Rings are
// written once in element order when connectivity is built; a later `assign`
// rewrites a ring in place when it fits its slot and moves it to the end of
// the block otherwise (decimation re-sorts single rings this way).
#pragma once

#include "mesh/UninitializedVector.h"

#include <cstdint>
#include <span>
#include <vector>

namespace polyfold {

class RingTable {
public:
    // The int arrays a table keeps; filled in full by whoever sizes them.
    using Items = UninitializedVector<int>;

    RingTable() = default;
    RingTable(const RingTable&) = default;
    RingTable& operator=(const RingTable&) = default;
    // A moved-from table is absent, with the stamp of a new table.
    RingTable(RingTable&& other) noexcept;
    RingTable& operator=(RingTable&& other) noexcept;

    // Absent: no element has a list (distinct from present-but-empty lists).
    bool absent() const { return slot_.empty(); }
    void clear();

    // Present with `elements` empty lists; `reserveItems` pre-sizes the block.
    void reset(int elements, std::size_t reserveItems = 0);

    int elementCount() const { return static_cast<int>(slot_.size()); }

    // Changes with every change of the lists, to a value no other table has
    // had; a copy keeps it. Equal stamps therefore mean equal lists, and data
    // derived from the lists can be kept until the stamp changes.
    std::uint64_t stamp() const { return stamp_; }
    int count(int element) const { return slot_[element].length; }

    std::span<const int> operator[](int element) const
    {
        const Slot& s = slot_[element];
        return {data_.data() + s.offset, static_cast<std::size_t>(s.length)};
    }
    std::span<int> mutableRing(int element)
    {
        renewStamp();
        const Slot& s = slot_[element];
        return {data_.data() + s.offset, static_cast<std::size_t>(s.length)};
    }

    // `items` must not point into this table.
    void assign(int element, std::span<const int> items);

    // Present with element e's list at items[starts[e], starts[e + 1]): the
    // lists and slots reset(starts.size() - 1) followed by assign in element
    // order would give, without copying the items. `starts` begins at 0, never
    // decreases and ends at items.size(); empty `starts` leaves the table absent.
    void fillInOrder(Items starts, Items items);

private:
    // Where an element's list starts in data_, its length and the room its
    // slot has; side by side, so that a lookup reads one place.
    struct Slot {
        int offset;
        int length;
        int capacity;
    };

    void renewStamp();

    UninitializedVector<Slot> slot_;
    Items data_;
    std::uint64_t stamp_ = 0;  // 0: never changed since construction (no lists)
};

} // namespace polyfold
