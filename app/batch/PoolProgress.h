// The progress line of a run over many meshes, on standard error: counts,
// failures and the time left, estimated from the meshes finished so far.
// On a terminal the line is redrawn in place (at most ten times a second);
// otherwise a line is written at most every ten seconds.
#pragma once

#include <cstddef>
#include <string>

namespace polyfold {

struct PoolCounts {
    std::size_t total = 0;    // meshes in the list
    std::size_t before = 0;   // finished by an earlier run
    std::size_t done = 0;     // finished by this run
    std::size_t failed = 0;   // of those done
    std::size_t running = 0;
};

// "12/200 done (3 before), 1 failed, 4 running, 1:05 left".
std::string progressText(const PoolCounts& counts, double elapsedSeconds);

class PoolProgress {
public:
    PoolProgress();
    void update(const PoolCounts& counts);
    // Writes a line of its own (a failure), clearing the progress line first.
    void note(const std::string& line);
    // Clears the progress line.
    void finish();
    double elapsed() const;

private:
    void clear();
    bool terminal_;
    bool drawn_ = false;
    double start_;
    double lastDraw_ = -1e9;
};

} // namespace polyfold
