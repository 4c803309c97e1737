#include "bench/tool/Timing.h"

#include <algorithm>
#include <chrono>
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
        std::fflush(stdout);
        saved_ = dup(STDOUT_FILENO);
        const int sink = open("/dev/null", O_WRONLY);
        dup2(sink, STDOUT_FILENO);
        close(sink);
    }
    ~SilencedStdout()
    {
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
    std::vector<double> ms;
    {
        const SilencedStdout quiet;
        for (int r = 0; r < repeat; ++r) {
            result = input;
            const auto start = std::chrono::steady_clock::now();
            operation(result);
            const auto stop = std::chrono::steady_clock::now();
            ms.push_back(std::chrono::duration<double, std::milli>(stop - start).count());
        }
    }
    std::sort(ms.begin(), ms.end());
    const std::size_t n = ms.size();
    const double median = n % 2 ? ms[n / 2] : 0.5 * (ms[n / 2 - 1] + ms[n / 2]);
    return {median, ms.front()};
}

} // namespace polyfold::bench
