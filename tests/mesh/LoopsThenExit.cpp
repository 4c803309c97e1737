// A process that runs parallel loops and then ends, the way named by its
// argument; ThreadPoolExitTest runs it. A hook registered before the first
// loop runs after the team's own exit hook: it checks that every worker has
// left and that a loop run then stays on the calling thread. Exit status 0
// when all is as it should be.
#include "mesh/Parallel.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <thread>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

using namespace polyfold;

namespace {

constexpr std::size_t elements = 200000;

bool squaresRight()
{
    std::vector<double> out(elements);
    parallelFor(out.size(), [&](std::size_t i) { out[i] = static_cast<double>(i) * static_cast<double>(i); });
    for (std::size_t i = 0; i < out.size(); ++i)
        if (out[i] != static_cast<double>(i) * static_cast<double>(i)) return false;
    return true;
}

std::size_t threadsOfProcess()
{
    const std::filesystem::directory_iterator tasks("/proc/self/task");
    return static_cast<std::size_t>(std::distance(begin(tasks), end(tasks)));
}

bool exitFromTask = false;

// Runs last: the workers are gone, and a loop runs on this thread alone.
// After an exit from inside a task nothing is checked: the team is left as
// it is, since that task's loop never finishes.
void checkAfterTeamLeft()
{
    if (exitFromTask) return;
    if (threadsOfProcess() != 1) {
        std::fprintf(stderr, "%zu threads left at exit\n", threadsOfProcess());
        _exit(3);
    }
    const std::thread::id self = std::this_thread::get_id();
    std::vector<std::thread::id> ranOn(elements);
    parallelFor(ranOn.size(), [&](std::size_t i) { ranOn[i] = std::this_thread::get_id(); });
    for (const std::thread::id id : ranOn)
        if (id != self) {
            std::fputs("a loop after exit used a worker\n", stderr);
            _exit(4);
        }
}

// Made after the team: destroyed before the team's hook runs, so its loop
// still has the workers.
struct LoopInDestructor {
    ~LoopInDestructor()
    {
        if (!squaresRight()) _exit(5);
    }
};

int runLoops()
{
    for (int round = 0; round < 20; ++round)
        if (!squaresRight()) return 1;
    static LoopInDestructor later;
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const char* mode = argc > 1 ? argv[1] : "";
    std::atexit(checkAfterTeamLeft);
    setThreadCount(8);
    if (runLoops() != 0) return 1;
    if (std::strcmp(mode, "return") == 0) return 0;
    if (std::strcmp(mode, "exit") == 0) std::exit(0);
    if (std::strcmp(mode, "fork") == 0) {
        // The child has none of the parent's workers: it starts its own and
        // they leave when it exits, as the parent's do after it.
        const pid_t child = fork();
        if (child < 0) return 1;
        if (child == 0) std::exit(runLoops());
        int status = 0;
        if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) return 1;
        return WEXITSTATUS(status) != 0 ? 10 + WEXITSTATUS(status) : runLoops();
    }
    if (std::strcmp(mode, "exit-in-task") == 0) {
        exitFromTask = true;
        parallelFor(elements, [](std::size_t i) {
            if (i == elements / 2) std::exit(0);
        });
        return 1;
    }
    std::fprintf(stderr, "usage: %s return|exit|fork|exit-in-task\n", argv[0]);
    return 2;
}
