// The worker team runs every task exactly once, whatever the thread and
// task counts, nested, from several callers at once and in a forked child.
#include "mesh/Parallel.h"
#include "mesh/ThreadPool.h"
#include "tests/support/ThreadSetting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <new>
#include <stdexcept>
#include <atomic>
#include <numeric>
#include <thread>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

using namespace polyfold;
using namespace polyfold::testing;

namespace {

struct Counts {
    std::vector<std::atomic<int>> runs;
    std::atomic<int> outside{0};  // tasks that did not see themselves inside a task
    explicit Counts(std::size_t n) : runs(n) {}
};

void countTask(void* context, std::uint32_t k)
{
    Counts& c = *static_cast<Counts*>(context);
    c.runs[k].fetch_add(1, std::memory_order_relaxed);
    if (!insideTasks()) c.outside.fetch_add(1, std::memory_order_relaxed);
}

void expectEachOnce(const Counts& c)
{
    for (std::size_t k = 0; k < c.runs.size(); ++k) ASSERT_EQ(c.runs[k].load(), 1) << "task " << k;
    EXPECT_EQ(c.outside.load(), 0);
}

TEST(ThreadPool, RunsEveryTaskOnce)
{
    const struct {
        int threads;
        std::uint32_t tasks;
    } cases[] = {{1, 5}, {2, 1}, {2, 2}, {4, 3}, {8, 64}, {16, 1000}, {3, mostTasks}, {64, 200}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.threads << " threads, " << c.tasks << " tasks");
        // Many calls in a row: workers that are still finishing one call
        // must never take part in the next.
        for (int call = 0; call < (c.tasks > 1000 ? 5 : 200); ++call) {
            Counts counts(c.tasks);
            runTasks(c.threads, c.tasks, countTask, &counts);
            expectEachOnce(counts);
        }
        EXPECT_FALSE(insideTasks());
    }
}

// Sums of i over a loop, each element written by one thread.
std::vector<long long> squares(std::size_t n)
{
    std::vector<long long> out(n);
    parallelFor(n, [&](std::size_t i) { out[i] = static_cast<long long>(i) * static_cast<long long>(i); });
    return out;
}

bool squaresRight(std::size_t n)
{
    const std::vector<long long> out = squares(n);
    for (std::size_t i = 0; i < n; ++i)
        if (out[i] != static_cast<long long>(i) * static_cast<long long>(i)) return false;
    return true;
}

TEST(ThreadPool, LoopsCoverTheirRangesExactly)
{
    ThreadSetting restore;
    for (int threads : {1, 2, 5, 15}) {
        setThreadCount(threads);
        for (std::size_t n : {std::size_t{0}, std::size_t{1}, std::size_t{1023}, std::size_t{4097},
                              std::size_t{100003}}) {
            EXPECT_TRUE(squaresRight(n)) << n << " elements, " << threads << " threads";
            std::vector<int> hits(n, 0);
            parallelForRanges(n, [&](std::size_t begin, std::size_t end) {
                for (std::size_t i = begin; i < end; ++i) ++hits[i];
            }, 3);
            EXPECT_EQ(std::count(hits.begin(), hits.end(), 1), static_cast<long>(n));
        }
    }
}

// A body that runs out of memory part way stops its loop: the exception
// reaches the caller, whatever thread raised it, and the team keeps working.
TEST(ThreadPool, AnExceptionOfABodyReachesTheCaller)
{
    ThreadSetting restore;
    for (int threads : {1, 4, 15}) {
        setThreadCount(threads);
        for (std::size_t failing : {std::size_t{0}, std::size_t{77777}, std::size_t{99999}}) {
            SCOPED_TRACE(threads);
            EXPECT_THROW(parallelFor(100000, [&](std::size_t i) {
                if (i == failing) throw std::bad_alloc();
            }), std::bad_alloc);
            EXPECT_THROW(parallelForRanges(100000, [&](std::size_t begin, std::size_t end) {
                if (begin <= failing && failing < end) throw std::runtime_error("range");
            }), std::runtime_error);
        }
        EXPECT_TRUE(squaresRight(100003));
    }
}

TEST(ThreadPool, NestedLoopsRunOnTheirOwnThread)
{
    ThreadSetting restore;
    setThreadCount(8);
    std::vector<long long> sums(64, 0);
    parallelFor(sums.size() * 1024, [&](std::size_t i) {
        if (i % 1024 != 0) return;
        const std::vector<long long> inner = squares(5000);
        sums[i / 1024] = std::accumulate(inner.begin(), inner.end(), 0LL);
    });
    const std::vector<long long> inner = squares(5000);
    const long long expected = std::accumulate(inner.begin(), inner.end(), 0LL);
    for (long long s : sums) EXPECT_EQ(s, expected);
}

TEST(ThreadPool, CallersOnSeveralThreadsAllFinish)
{
    ThreadSetting restore;
    setThreadCount(6);
    std::atomic<int> wrong{0};
    std::vector<std::thread> callers;
    for (int t = 0; t < 4; ++t)
        callers.emplace_back([&] {
            for (int round = 0; round < 50; ++round)
                if (!squaresRight(20000)) wrong.fetch_add(1);
        });
    for (std::thread& t : callers) t.join();
    EXPECT_EQ(wrong.load(), 0);
}

TEST(ThreadPool, ForkedChildRunsLoops)
{
    ThreadSetting restore;
    setThreadCount(6);
    ASSERT_TRUE(squaresRight(50000));  // the parent's workers exist now
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) _exit(squaresRight(50000) && squaresRight(70000) ? 0 : 1);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(squaresRight(50000));
}

} // namespace
