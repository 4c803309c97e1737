#include "mesh/Parallel.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include <fcntl.h>
#include <sched.h>
#include <unistd.h>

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

// The threads the machine has ready to run right now (the fourth field of
// /proc/loadavg, "running/total"); -1 when it cannot be read.
int runnableThreads()
{
    const int file = open("/proc/loadavg", O_RDONLY | O_CLOEXEC);
    if (file < 0) return -1;
    char text[128];
    const ssize_t n = read(file, text, sizeof text - 1);
    close(file);
    if (n <= 0) return -1;
    text[n] = '\0';
    double load[3];
    int running = 0;
    if (std::sscanf(text, "%lf %lf %lf %d/", &load[0], &load[1], &load[2], &running) != 4) return -1;
    return running;
}

// The processors of this process that other work leaves free: the ones it
// may run on, less the threads of other processes ready to run, counted as
// filling first the processors this process may not use; but never fewer
// than half of them, since on a machine with more work than processors each
// thread gets a share of the time and holding back only loses ours. Read
// again at most every 20 ms, so a loop pays for it rarely.
int freeProcessors(int allowed)
{
    using Clock = std::chrono::steady_clock;
    static std::atomic<Clock::rep> nextRead{0};
    static std::atomic<int> lastFree{allowed};
    const Clock::rep now = Clock::now().time_since_epoch().count();
    if (now < nextRead.load(std::memory_order_relaxed)) return lastFree.load(std::memory_order_relaxed);
    nextRead.store(now + std::chrono::duration_cast<Clock::duration>(std::chrono::milliseconds(20)).count(),
                   std::memory_order_relaxed);
    const int running = runnableThreads();
    if (running < 0) return allowed;
    const int ours = 1 + awakeWorkers();
    const int elsewhere = std::max(0, static_cast<int>(sysconf(_SC_NPROCESSORS_ONLN)) - allowed);
    const int others = std::max(0, running - ours - elsewhere);
    const int result = std::clamp(std::max(allowed - others, (allowed + 1) / 2), 1, allowed);
    lastFree.store(result, std::memory_order_relaxed);
    return result;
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

// The setting: a thread count, and whether it follows the machine's load
// (only when no variable names a count).
struct Setting {
    int threads;
    bool followsLoad;
};

Setting fromEnvironment()
{
    const int processors = processorsAvailable();
    std::string fallback = std::to_string(processors) + " threads (every processor)";
    Setting setting{processors, true};
    const char* openMp = std::getenv("OMP_NUM_THREADS");
    if (openMp != nullptr) {
        const std::string text(openMp);
        if (const std::optional<long> n = positiveCount(text.substr(0, text.find(',')))) {
            setting = {static_cast<int>(std::min<long>(*n, mostThreads)), false};
            fallback = std::to_string(setting.threads) + " threads (OMP_NUM_THREADS)";
        } else if (std::getenv("POLYFOLD_THREADS") == nullptr) {
            std::fprintf(stderr, "polyfold: OMP_NUM_THREADS=\"%s\" is not a positive integer; using %s\n",
                         openMp, fallback.c_str());
        }
    }
    const char* own = std::getenv("POLYFOLD_THREADS");
    if (own == nullptr) return setting;
    if (const std::optional<long> n = positiveCount(own)) return {static_cast<int>(std::min<long>(*n, mostThreads)), false};
    std::fprintf(stderr, "polyfold: POLYFOLD_THREADS=\"%s\" is not a positive integer; using %s\n", own,
                 fallback.c_str());
    return setting;
}

std::atomic<int>& threadsSetting()
{
    static std::atomic<int> threads{[] {
        const Setting s = fromEnvironment();
        return s.followsLoad ? -s.threads : s.threads;  // negative: follows the load
    }()};
    return threads;
}

} // namespace

int threadCount() { return std::abs(threadsSetting().load(std::memory_order_relaxed)); }

bool threadCountFollowsLoad() { return threadsSetting().load(std::memory_order_relaxed) < 0; }

void setThreadCount(int n) { threadsSetting().store(std::clamp(n, 1, mostThreads), std::memory_order_relaxed); }

void followLoadWith(int n) { threadsSetting().store(-std::clamp(n, 1, mostThreads), std::memory_order_relaxed); }

int threadsFor(std::size_t n)
{
    const std::size_t shares = std::max<std::size_t>(1, n / minimumShare);
    if (shares == 1) return 1;
    const int setting = threadsSetting().load(std::memory_order_relaxed);
    const int limit = setting < 0 ? freeProcessors(-setting) : setting;
    return static_cast<int>(std::min<std::size_t>(shares, static_cast<std::size_t>(limit)));
}

} // namespace polyfold
