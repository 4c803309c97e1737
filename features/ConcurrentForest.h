// Concurrent union-find (Anderson and Woll 1991) that always hangs the root
// with the larger index below the smaller one, so each set ends with its
// lowest element as root whatever order the threads join in.
#pragma once

#include "mesh/UninitializedVector.h"

#include <atomic>
#include <cstddef>
#include <utility>

namespace polyfold {

// Parent links, each at most its element's index; a root links to itself.
// join and root may run on several threads at once.
class ConcurrentForest {
public:
    explicit ConcurrentForest(std::size_t n) : parent_(n) {}

    // Before any join: the element's parent (itself for a set of its own).
    void set(std::size_t v, int p) { parent_[v] = p; }
    int parent(std::size_t v) const { return parent_[v]; }

    // The root of v, halving the path on the way (an element may point at
    // any of its ancestors).
    int root(int v)
    {
        while (true) {
            int p = link(v).load(std::memory_order_relaxed);
            if (p == v) return v;
            const int grand = link(p).load(std::memory_order_relaxed);
            if (grand != p) link(v).compare_exchange_weak(p, grand, std::memory_order_relaxed);
            v = grand;
        }
    }

    // Points v straight at its root (once every join is done).
    void flatten(int v) { link(v).store(root(v), std::memory_order_relaxed); }

    void join(int a, int b)
    {
        while (true) {
            a = root(a);
            b = root(b);
            if (a == b) return;
            if (a > b) std::swap(a, b);
            int expected = b;
            if (link(b).compare_exchange_strong(expected, a, std::memory_order_relaxed)) return;
        }
    }

private:
    std::atomic_ref<int> link(int v) { return std::atomic_ref<int>(parent_[static_cast<std::size_t>(v)]); }

    UninitializedVector<int> parent_;
};

} // namespace polyfold
