#include "mesh/Parallel.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <string>

namespace polyfold {

namespace {

constexpr std::size_t minimumShare = 1024;
constexpr int mostThreads = 1024;

int fromEnvironment()
{
    const int processors = std::max(1, omp_get_num_procs());
    const char* text = std::getenv("POLYFOLD_THREADS");
    if (text == nullptr) return processors;
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || value < 1) return processors;
    return static_cast<int>(std::min<long>(value, mostThreads));
}

std::atomic<int>& setting()
{
    static std::atomic<int> threads{fromEnvironment()};
    return threads;
}

} // namespace

int threadCount() { return setting().load(std::memory_order_relaxed); }

void setThreadCount(int n) { setting().store(std::clamp(n, 1, mostThreads), std::memory_order_relaxed); }

void releaseWaitingThreads() { omp_pause_resource_all(omp_pause_soft); }

int threadsFor(std::size_t n, int most)
{
    const std::size_t shares = std::max<std::size_t>(1, n / minimumShare);
    const int threads = most > 0 ? std::min(most, threadCount()) : threadCount();
    return static_cast<int>(std::min<std::size_t>(shares, static_cast<std::size_t>(threads)));
}

} // namespace polyfold
