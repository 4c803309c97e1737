/*
 * Draws a text bar on standard error and redraws it in place on the same terminal line; setting
 * the range or step only stores numbers, and a later position, step or show call draws with them.
 */
#include "app/batch/TextProgress.h"

#include <algorithm>
#include <cstdio>
#include <unistd.h>

namespace polyfold {

TextProgress::TextProgress() : terminal_(isatty(STDERR_FILENO) == 1) {}

void TextProgress::setRange(int low, int high)
{
    low_ = low;
    high_ = high;
}

void TextProgress::setStep(int step) { step_ = step; }

void TextProgress::setPosition(int position)
{
    position_ = position;
    draw();
}

void TextProgress::stepIt()
{
    position_ += step_;
    draw();
}

void TextProgress::show()
{
    shown_ = true;
    draw();
}

void TextProgress::hide()
{
    if (shown_ && terminal_) std::fputs("\r\033[K", stderr);
    shown_ = false;
}

void TextProgress::draw() const
{
    if (!shown_ || !terminal_ || high_ <= low_) return;
    constexpr int width = 40;
    // Positions outside the range are clamped, so the bar can't overrun its buffer. With range 0
    // to 100, position 25 fills 10 of 40 cells.
    const double fraction = std::clamp(double(position_ - low_) / (high_ - low_), 0.0, 1.0);
    const int filled = static_cast<int>(fraction * width);
    char bar[width + 1];
    for (int i = 0; i < width; ++i) bar[i] = i < filled ? '#' : '.';
    bar[width] = '\0';
    std::fprintf(stderr, "\r[%s] %3d%%", bar, static_cast<int>(fraction * 100));
    std::fflush(stderr);
}

} // namespace polyfold
