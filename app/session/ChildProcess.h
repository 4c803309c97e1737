// Work run in a forked child process that sends its text back through a
// pipe: the work gets the process's state as it is, its crash or its memory
// stay its own, and the child's peak memory is measured by the kernel.
#pragma once

#include <functional>
#include <string>

namespace polyfold {

struct ChildOutcome {
    // What the work returned; empty when the child ended before sending it.
    std::string text;
    bool sent = false;
    // The child's wait status.
    int status = 0;
    long peakMemoryKiB = 0;
    double wallSeconds = 0.0;
};

// "killed by signal 11 (Segmentation fault)" or "exited with status 3".
std::string describeWaitStatus(int status);

// In a freshly forked child: runs `work`, writes its text to `fd` and ends
// the child with _exit (status 70 when the work threw, 71 when the pipe
// broke). Never returns.
[[noreturn]] void finishChild(int fd, const std::function<std::string()>& work);

// Runs `work` in a child and waits for it; throws std::system_error when no
// process or pipe can be had.
ChildOutcome runInChildProcess(const std::function<std::string()>& work);

// Seconds on a steady clock.
double steadySeconds();

} // namespace polyfold
