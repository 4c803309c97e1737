// How every tool in the side-by-side benchmark is timed: each repetition
// runs on a fresh copy of the input (newly allocated, so the operation's own
// allocations and page faults are paid as on a first call), made outside the
// timed region; wall time and the process's CPU time (all its threads) are
// taken around the operation alone, with the page faults it caused (minor
// faults: pages first touched, including zero-filled ones). Header-only and standard C++17 with
// POSIX clocks, so the peer programs compiled outside the project's build use
// the same code.
#pragma once

#include <algorithm>
#include <chrono>
#include <ctime>
#include <sys/resource.h>
#include <utility>
#include <vector>

namespace polyfold::bench {

struct Times {
    double wallMs = 0.0;
    double cpuMs = 0.0;
    double minorFaults = 0.0;
};

inline double processCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

inline long processMinorFaults()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// The times of `repeat` runs of `operation`, each on a new copy of `input`;
// `last` receives the mesh of the last run.
template <typename Mesh, typename Operation>
std::vector<Times> timeOnFreshCopies(const Mesh& input, int repeat, Operation&& operation, Mesh& last)
{
    std::vector<Times> times;
    for (int r = 0; r < repeat; ++r) {
        Mesh fresh(input);
        const long faultsStart = processMinorFaults();
        const double cpuStart = processCpuMs();
        const auto start = std::chrono::steady_clock::now();
        operation(fresh);
        const auto stop = std::chrono::steady_clock::now();
        const double cpuStop = processCpuMs();
        const long faultsStop = processMinorFaults();
        times.push_back({std::chrono::duration<double, std::milli>(stop - start).count(), cpuStop - cpuStart,
                         static_cast<double>(faultsStop - faultsStart)});
        last = std::move(fresh);
    }
    return times;
}

// The median of a non-empty list: the middle value, or the mean of the two middle values.
inline double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : 0.5 * (values[n / 2 - 1] + values[n / 2]);
}

// Medians of the wall times, the CPU times and the fault counts, each over its own list.
inline Times medianTimes(const std::vector<Times>& times)
{
    std::vector<double> wall, cpu, faults;
    for (const Times& t : times) {
        wall.push_back(t.wallMs);
        cpu.push_back(t.cpuMs);
        faults.push_back(t.minorFaults);
    }
    return {median(wall), median(cpu), median(faults)};
}

} // namespace polyfold::bench
