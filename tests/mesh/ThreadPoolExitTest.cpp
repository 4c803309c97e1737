// Processes that run parallel loops and end: the team's workers leave at
// exit, in a forked child too, and an exit from inside a task still ends the
// process. Each way runs many times, so that the exit path meets workers in
// every state (spinning, asleep, finishing a task); under the sanitizer
// build LeakSanitizer checks each process as it ends.
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace {

// The exit status of LoopsThenExit run with `mode`, or -1 when it did not exit.
int runLoopsThenExit(const std::string& mode)
{
    std::string program = POLYFOLD_LOOPS_THEN_EXIT;
    std::vector<char*> argv{program.data(), const_cast<char*>(mode.c_str()), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

TEST(ThreadPoolExit, WorkersLeaveWhenTheProcessEnds)
{
    for (const char* mode : {"return", "exit", "fork", "exit-in-task"}) {
        SCOPED_TRACE(mode);
        for (int run = 0; run < 10; ++run) ASSERT_EQ(runLoopsThenExit(mode), 0) << "run " << run;
    }
}

} // namespace
