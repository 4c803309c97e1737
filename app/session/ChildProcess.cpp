/*
 * Forks a child that runs the work and sends its text through a pipe, while the parent collects
 * the text, the wait status and the memory use. The parent reads to the end of the pipe before it
 * waits. Exit status 0 is the child's sign that the whole text was written.
 */
#include "app/session/ChildProcess.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <iostream>
#include <sys/resource.h>
#include <sys/wait.h>
#include <system_error>
#include <unistd.h>

namespace polyfold {

std::string describeWaitStatus(int status)
{
    if (WIFSIGNALED(status))
        return "killed by signal " + std::to_string(WTERMSIG(status)) + " (" + strsignal(WTERMSIG(status)) + ")";
    return "exited with status " + std::to_string(WEXITSTATUS(status));
}

double steadySeconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Ends with _exit so that the copied parent's exit handlers and static destructors do not run in
// the child. The catch keeps an exception from unwinding into the parent's code there.
void finishChild(int fd, const std::function<std::string()>& work)
{
    std::string text;
    try {
        text = work();
    } catch (...) {
        _exit(70);
    }
    // A pipe may take only part of the text per write, so the loop goes on from the bytes done.
    for (std::size_t done = 0; done < text.size();) {
        const ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) _exit(71);
        done += static_cast<std::size_t>(n);
    }
    _exit(0);
}

ChildOutcome runInChildProcess(const std::function<std::string()>& work)
{
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) throw std::system_error(errno, std::generic_category(), "pipe");
    // What this process buffered must not be written twice.
    std::cout.flush();
    std::fflush(nullptr);
    ChildOutcome outcome;
    const double started = steadySeconds();
    const pid_t pid = fork();
    if (pid < 0) {
        // close may change errno.
        const int error = errno;
        close(ends[0]);
        close(ends[1]);
        throw std::system_error(error, std::generic_category(), "fork");
    }
    if (pid == 0) {
        close(ends[0]);
        finishChild(ends[1], work);
    }
    // The read loop sees the end only when no write end is open; keeping this one would block it
    // forever.
    close(ends[1]);
    char buffer[1 << 16];
    // Read before waiting: a child with more text than the pipe holds would block in write, and
    // both would wait for each other.
    for (;;) {
        const ssize_t n = read(ends[0], buffer, sizeof buffer);
        if (n > 0) outcome.text.append(buffer, static_cast<std::size_t>(n));
        else if (n == 0 || errno != EINTR) break;
    }
    close(ends[0]);
    rusage usage{};
    while (wait4(pid, &outcome.status, 0, &usage) < 0 && errno == EINTR) {
    }
    // A child that died halfway may leave part of its text in outcome.text; sent is false then.
    outcome.sent = WIFEXITED(outcome.status) && WEXITSTATUS(outcome.status) == 0;
    outcome.peakMemoryKiB = usage.ru_maxrss;
    outcome.wallSeconds = steadySeconds() - started;
    return outcome;
}

} // namespace polyfold
