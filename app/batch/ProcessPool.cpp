/*
 * Runs work in forked children and collects the text each one sends back through a pipe. start()
 * forks a child, next() waits on the pipes of those running and hands over the first it finds
 * closed, and reap() adds the exit status and resource usage. While a pool exists, its handlers
 * turn stop signals into a flag and a byte in wakePipe, which makes next() stop waiting. That
 * state belongs to the process, so two pools must not overlap.
 */
#include "app/batch/ProcessPool.h"

#include "app/session/ChildProcess.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <iostream>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace polyfold {

namespace {

constexpr int stopSignals[] = {SIGINT, SIGTERM, SIGHUP};

volatile std::sig_atomic_t stopRequest = 0;
int wakePipe[2] = {-1, -1};
struct sigaction previous[std::size(stopSignals)];

extern "C" void onStopSignal(int signal)
{
    const int saved = errno;
    stopRequest = signal;
    const char byte = 1;
    // Wakes poll() even when the signal lands just after next() tested stopRequest. The pipe does
    // not block; when it is full, a byte is already waiting.
    [[maybe_unused]] const ssize_t n = write(wakePipe[1], &byte, 1);
    errno = saved;
}

std::system_error systemError(const char* what) { return {errno, std::generic_category(), what}; }

} // namespace

ProcessPool::ProcessPool(int capacity) : capacity_(capacity < 1 ? 1 : capacity)
{
    if (pipe2(wakePipe, O_CLOEXEC | O_NONBLOCK) != 0) throw systemError("pipe");
    stopRequest = 0;
    struct sigaction action{};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    for (std::size_t i = 0; i < std::size(stopSignals); ++i) sigaction(stopSignals[i], &action, &previous[i]);
}

ProcessPool::~ProcessPool()
{
    // The children go first, while the handlers are still in place, so a second stop signal does
    // not end this process during the grace period.
    stopAll();
    for (std::size_t i = 0; i < std::size(stopSignals); ++i) sigaction(stopSignals[i], &previous[i], nullptr);
    close(wakePipe[0]);
    close(wakePipe[1]);
    wakePipe[0] = wakePipe[1] = -1;
}

int ProcessPool::stopSignal() const { return stopRequest; }

void ProcessPool::start(std::size_t index, const std::function<std::string()>& work)
{
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) throw systemError("pipe");
    // What this process buffered must not be written twice.
    std::cout.flush();
    std::fflush(nullptr);
    const double started = steadySeconds();
    const pid_t pid = fork();
    if (pid < 0) {
        const std::system_error error = systemError("fork");
        close(ends[0]);
        close(ends[1]);
        throw error;
    }
    if (pid == 0) {
        struct sigaction action{};
        action.sa_handler = SIG_DFL;
        sigemptyset(&action.sa_mask);
        for (int signal : stopSignals) sigaction(signal, &action, nullptr);
        close(wakePipe[0]);
        close(wakePipe[1]);
        close(ends[0]);
        for (const Child& other : running_) close(other.fd);
        finishChild(ends[1], work);
    }
    // Without this close the parent would remain a writer of the pipe, and next() would never see
    // its end after the child exits.
    close(ends[1]);
    running_.push_back({pid, ends[0], index, {}, started});
}

std::optional<FinishedTask> ProcessPool::next()
{
    std::vector<pollfd> fds;
    char buffer[1 << 16];
    while (stopRequest == 0 && !running_.empty()) {
        fds.assign(1, pollfd{wakePipe[0], POLLIN, 0});
        for (const Child& child : running_) fds.push_back({child.fd, POLLIN, 0});
        if (poll(fds.data(), fds.size(), -1) < 0) {
            if (errno == EINTR) continue;
            throw systemError("poll");
        }
        while (read(wakePipe[0], buffer, sizeof buffer) > 0) {
        }
        for (std::size_t slot = 0; slot < running_.size(); ++slot) {
            if (fds[slot + 1].revents == 0) continue;
            const ssize_t n = read(running_[slot].fd, buffer, sizeof buffer);
            if (n > 0) running_[slot].text.append(buffer, static_cast<std::size_t>(n));
            // Zero bytes mean that every write end is closed, so the child has sent all it will.
            // Other children that are ready wait for the next call, as poll() reports them again.
            if (n == 0 || (n < 0 && errno != EINTR && errno != EAGAIN)) return reap(slot);
        }
    }
    return std::nullopt;
}

FinishedTask ProcessPool::reap(std::size_t slot)
{
    Child child = std::move(running_[slot]);
    running_.erase(running_.begin() + static_cast<std::ptrdiff_t>(slot));
    close(child.fd);
    FinishedTask task;
    ChildOutcome& outcome = task.outcome;
    rusage usage{};
    // wait4 rather than waitpid, because it also reports the resource usage of this one child.
    while (wait4(child.pid, &outcome.status, 0, &usage) < 0 && errno == EINTR) {
    }
    task.index = child.index;
    outcome.sent = WIFEXITED(outcome.status) && WEXITSTATUS(outcome.status) == 0;
    outcome.text = std::move(child.text);
    outcome.peakMemoryKiB = usage.ru_maxrss;
    outcome.wallSeconds = steadySeconds() - child.started;
    return task;
}

void ProcessPool::stopAll()
{
    for (const Child& child : running_) kill(child.pid, SIGTERM);
    // A child that is saving removes its temporary file on SIGTERM; one that
    // does not end within the grace period is killed.
    const double deadline = steadySeconds() + 2.0;
    while (!running_.empty()) {
        for (std::size_t slot = 0; slot < running_.size();) {
            int status = 0;
            const bool late = steadySeconds() > deadline;
            if (late) kill(running_[slot].pid, SIGKILL);
            // Within the grace period this only looks; after SIGKILL it may block, since the child
            // is about to end.
            const pid_t ended = waitpid(running_[slot].pid, &status, late ? 0 : WNOHANG);
            if (ended == 0 || (ended < 0 && errno == EINTR)) {
                ++slot;
                continue;
            }
            close(running_[slot].fd);
            // slot stays as it is, since the next child has moved into it.
            running_.erase(running_.begin() + static_cast<std::ptrdiff_t>(slot));
        }
        if (!running_.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

} // namespace polyfold
