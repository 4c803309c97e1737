/*
 * Collects one time sample per repetition while descriptor 1 is redirected, then reduces the
 * samples to a median and a fastest wall time. The redirection is scoped to the sampling block, so
 * the caller can print its results normally afterwards.
 */
#include "bench/tool/Timing.h"

#include "bench/common/FreshCopyTiming.h"

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace polyfold::bench {

namespace {

// Standard output goes to /dev/null for the lifetime of the object.
class SilencedStdout {
public:
    SilencedStdout()
    {
        // Text already buffered must reach the real output before the descriptor changes.
        std::fflush(stdout);
        saved_ = dup(STDOUT_FILENO);
        const int sink = open("/dev/null", O_WRONLY);
        dup2(sink, STDOUT_FILENO);
        close(sink);
    }
    ~SilencedStdout()
    {
        // Pushes leftover solver output into /dev/null; flushed after the dup2, it would appear on
        // the restored output.
        std::fflush(stdout);
        dup2(saved_, STDOUT_FILENO);
        close(saved_);
    }
    SilencedStdout(const SilencedStdout&) = delete;
    SilencedStdout& operator=(const SilencedStdout&) = delete;

private:
    int saved_ = -1;
};

} // namespace

Timing timeOperation(const TriangleMesh& input, int repeat,
                     const std::function<void(TriangleMesh&)>& operation, TriangleMesh& result)
{
    std::vector<Times> times;
    {
        const SilencedStdout quiet;
        times = timeOnFreshCopies(input, repeat, operation, result);
    }
    double fastest = times.front().wallMs;
    for (const Times& t : times) fastest = std::min(fastest, t.wallMs);
    return {medianTimes(times), fastest};
}

} // namespace polyfold::bench
