// Restores the thread-count setting a test changed.
#pragma once

#include "mesh/Parallel.h"

namespace polyfold::testing {

// Saves the thread count and load-following flag when constructed and reapplies them at scope
// exit, early returns included.
class ThreadSetting {
public:
    ThreadSetting() : saved_(threadCount()), followed_(threadCountFollowsLoad()) {}
    // The saved flag picks the setter, since the count alone would lose the mode.
    ~ThreadSetting() { followed_ ? followLoadWith(saved_) : setThreadCount(saved_); }
    ThreadSetting(const ThreadSetting&) = delete;
    ThreadSetting& operator=(const ThreadSetting&) = delete;

private:
    int saved_;
    bool followed_;
};

} // namespace polyfold::testing
