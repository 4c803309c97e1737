// Ordered list of int pairs with constant-time append, read in order.
// Backed by a vector, so destroying a long list never recurses.
#pragma once

#include <utility>
#include <vector>

namespace polyfold {

struct IntPair {
    int first = -1;
    int second = -1;
    bool operator==(const IntPair&) const = default;
};

class PairList {
public:
    void append(int first, int second) { pairs_.push_back({first, second}); }
    bool empty() const { return pairs_.empty(); }
    int size() const { return static_cast<int>(pairs_.size()); }
    const IntPair& operator[](int i) const { return pairs_[i]; }
    IntPair& operator[](int i) { return pairs_[i]; }
    void clear() { pairs_.clear(); }
    void reserve(int n) { pairs_.reserve(static_cast<std::size_t>(n)); }

    auto begin() const { return pairs_.begin(); }
    auto end() const { return pairs_.end(); }
    auto begin() { return pairs_.begin(); }
    auto end() { return pairs_.end(); }

    bool operator==(const PairList&) const = default;

private:
    std::vector<IntPair> pairs_;
};

} // namespace polyfold
