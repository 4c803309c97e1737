#include "mesh/Parallel.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include <sched.h>

namespace polyfold {

namespace {

constexpr std::size_t minimumShare = 1024;
constexpr int mostThreads = 1024;

int processorsAvailable()
{
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) != 0) return 1;
    return std::max(1, CPU_COUNT(&set));
}

// A positive decimal integer, the whole text (OMP_NUM_THREADS: up to its
// first comma, the count of the outermost level).
std::optional<long> positiveCount(const std::string& text)
{
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
    const long value = std::strtol(text.c_str(), nullptr, 10);
    if (value < 1) return std::nullopt;
    return value;
}

int fromEnvironment()
{
    const int processors = processorsAvailable();
    std::string fallback = std::to_string(processors) + " threads (every processor)";
    int threads = processors;
    const char* openMp = std::getenv("OMP_NUM_THREADS");
    if (openMp != nullptr) {
        const std::string text(openMp);
        if (const std::optional<long> n = positiveCount(text.substr(0, text.find(',')))) {
            threads = static_cast<int>(std::min<long>(*n, mostThreads));
            fallback = std::to_string(threads) + " threads (OMP_NUM_THREADS)";
        } else if (std::getenv("POLYFOLD_THREADS") == nullptr) {
            std::fprintf(stderr, "polyfold: OMP_NUM_THREADS=\"%s\" is not a positive integer; using %s\n",
                         openMp, fallback.c_str());
        }
    }
    const char* own = std::getenv("POLYFOLD_THREADS");
    if (own == nullptr) return threads;
    if (const std::optional<long> n = positiveCount(own)) return static_cast<int>(std::min<long>(*n, mostThreads));
    std::fprintf(stderr, "polyfold: POLYFOLD_THREADS=\"%s\" is not a positive integer; using %s\n", own,
                 fallback.c_str());
    return threads;
}

std::atomic<int>& setting()
{
    static std::atomic<int> threads{fromEnvironment()};
    return threads;
}

} // namespace

int threadCount() { return setting().load(std::memory_order_relaxed); }

void setThreadCount(int n) { setting().store(std::clamp(n, 1, mostThreads), std::memory_order_relaxed); }

int threadsFor(std::size_t n)
{
    const std::size_t shares = std::max<std::size_t>(1, n / minimumShare);
    return static_cast<int>(std::min<std::size_t>(shares, static_cast<std::size_t>(threadCount())));
}

} // namespace polyfold
