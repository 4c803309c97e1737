// The worker pool of --each: each task's text arrives whole whatever its
// size, a child that dies is reported by how it ended, and no more than the
// pool's capacity run at once.
#include "app/batch/ProcessPool.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <map>
#include <unistd.h>

using namespace polyfold;

namespace {

TEST(ProcessPool, TextsArriveWholeAndDeadChildrenSayHowTheyEnded)
{
    ProcessPool pool(2);
    const std::string large(3 << 20, 'x');  // far beyond a pipe's buffer
    const std::function<std::string()> tasks[] = {
        [] { return std::string("small"); },
        [&] { return large; },
        []() -> std::string { std::abort(); },
        []() -> std::string { _exit(3); },
        []() -> std::string { throw std::runtime_error("thrown"); },
    };
    std::map<std::size_t, ChildOutcome> finished;
    std::size_t next = 0;
    while (finished.size() < std::size(tasks)) {
        while (next < std::size(tasks) && !pool.full()) pool.start(next, tasks[next]), ++next;
        EXPECT_LE(pool.running(), 2u);
        const auto task = pool.next();
        ASSERT_TRUE(task);
        finished[task->index] = task->outcome;
    }
    EXPECT_TRUE(finished[0].sent);
    EXPECT_EQ(finished[0].text, "small");
    EXPECT_TRUE(finished[1].sent);
    EXPECT_EQ(finished[1].text.size(), large.size());
    EXPECT_GT(finished[1].peakMemoryKiB, 3 << 10);
    EXPECT_FALSE(finished[2].sent);
    EXPECT_EQ(describeWaitStatus(finished[2].status), "killed by signal 6 (Aborted)");
    EXPECT_EQ(describeWaitStatus(finished[3].status), "exited with status 3");
    EXPECT_EQ(describeWaitStatus(finished[4].status), "exited with status 70");
    EXPECT_FALSE(pool.next());
}

TEST(ProcessPool, StopSignalEndsTheWaitAndStopAllEndsTheChildren)
{
    ProcessPool pool(3);
    for (std::size_t i = 0; i < 3; ++i)
        pool.start(i, []() -> std::string {
            pause();
            return "never";
        });
    raise(SIGTERM);
    EXPECT_FALSE(pool.next());
    EXPECT_EQ(pool.stopSignal(), SIGTERM);
    pool.stopAll();
    EXPECT_EQ(pool.running(), 0u);
}

} // namespace
