/*
 * Formats the counts of a run as one line and writes it to standard error at a limited rate.
 * update() draws, note() first clears what was drawn so that its own line stays intact, and
 * finish() leaves the terminal line empty. drawn_ and lastDraw_ carry the state between these
 * calls.
 */
#include "app/batch/PoolProgress.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <unistd.h>

namespace polyfold {

namespace {

double now()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

std::string clock(double seconds)
{
    const long s = std::lround(seconds);
    char text[32];
    if (s >= 3600)
        std::snprintf(text, sizeof text, "%ld:%02ld:%02ld", s / 3600, s / 60 % 60, s % 60);
    else
        std::snprintf(text, sizeof text, "%ld:%02ld", s / 60, s % 60);
    return text;
}

} // namespace

std::string progressText(const PoolCounts& c, double elapsedSeconds)
{
    std::string text = std::to_string(c.before + c.done) + "/" + std::to_string(c.total) + " done";
    if (c.before) text += " (" + std::to_string(c.before) + " before)";
    text += ", " + std::to_string(c.failed) + " failed, " + std::to_string(c.running) + " running";
    const std::size_t left = c.total - c.before - c.done;
    // Meshes from an earlier run cost this one no time, so only done sets the pace: 10 done in 20
    // seconds with 5 left gives 0:10.
    if (c.done > 0 && left > 0)
        text += ", " + clock(elapsedSeconds / static_cast<double>(c.done) * static_cast<double>(left)) + " left";
    return text;
}

PoolProgress::PoolProgress() : terminal_(isatty(STDERR_FILENO) == 1), start_(now()) {}

double PoolProgress::elapsed() const { return now() - start_; }

void PoolProgress::update(const PoolCounts& counts)
{
    const double t = now();
    if (t - lastDraw_ < (terminal_ ? 0.1 : 10.0)) return;
    lastDraw_ = t;
    const std::string text = "polyfold-batch: " + progressText(counts, t - start_);
    if (terminal_)
        std::fprintf(stderr, "\r\033[K%s", text.c_str());
    else
        std::fprintf(stderr, "%s\n", text.c_str());
    drawn_ = terminal_;
    std::fflush(stderr);
}

void PoolProgress::note(const std::string& line)
{
    clear();
    std::fprintf(stderr, "%s\n", line.c_str());
    // The progress line was just cleared, so the next update() draws it again without waiting.
    if (terminal_) lastDraw_ = -1e9;
}

void PoolProgress::finish() { clear(); }

void PoolProgress::clear()
{
    if (drawn_) std::fputs("\r\033[K", stderr);
    drawn_ = false;
}

} // namespace polyfold
