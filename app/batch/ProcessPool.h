// Tasks in child processes, at most `capacity` at a time: each task is a
// fork of this process that runs one function, sends its text back through
// a pipe and exits, so every task starts from the same state and its peak
// memory is its own. SIGINT, SIGTERM and SIGHUP received while the pool
// lives stop it (children keep the default actions).
#pragma once

#include "app/session/ChildProcess.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace polyfold {

struct FinishedTask {
    std::size_t index = 0;
    ChildOutcome outcome;
};

class ProcessPool {
public:
    explicit ProcessPool(int capacity);
    ~ProcessPool();
    ProcessPool(const ProcessPool&) = delete;
    ProcessPool& operator=(const ProcessPool&) = delete;

    bool full() const { return static_cast<int>(running_.size()) >= capacity_; }
    std::size_t running() const { return running_.size(); }

    // Forks a child that runs `work` and exits; throws std::system_error when
    // no process or pipe can be had.
    void start(std::size_t index, const std::function<std::string()>& work);

    // Waits until a child has ended and returns it; nothing when a stopping
    // signal arrived first (see stopSignal) or no child runs.
    std::optional<FinishedTask> next();

    // The signal that asked the pool to stop, or 0.
    int stopSignal() const;

    // Ends every child (SIGTERM, then SIGKILL after a grace period) and
    // reaps it.
    void stopAll();

private:
    struct Child {
        pid_t pid;
        int fd;
        std::size_t index;
        std::string text;
        double started;
    };
    FinishedTask reap(std::size_t slot);

    int capacity_;
    std::vector<Child> running_;
};

} // namespace polyfold
