// Stable insertion sort for the few entries of one vertex (its ring or its
// graph links), where std::stable_sort would allocate a buffer per call.
#pragma once

#include <utility>
#include <vector>

namespace polyfold {

template <typename T, typename Less>
void smallStableSort(std::vector<T>& items, Less less)
{
    for (std::size_t i = 1; i < items.size(); ++i) {
        T item = std::move(items[i]);
        std::size_t j = i;
        for (; j > 0 && less(item, items[j - 1]); --j) items[j] = std::move(items[j - 1]);
        items[j] = std::move(item);
    }
}

} // namespace polyfold
