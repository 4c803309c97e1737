/*
 * Computes a colour bar's value range and place, and draws it in window pixels. Ramp, ticks and
 * end values share one score scale, so `limits`, scoreSpan and scoreFactor must change together.
 * An empty bar from legendBarFor makes drawColorLegendBar return before any GL call; otherwise a
 * current GL context is needed.
 */
#include "render/ColorLegend.h"

#include "render/ColorRamp.h"

#include <GL/gl.h>

#include <utility>

namespace polyfold {

namespace {

// The ramp's segment limits: within each segment the colour is linear in
// the score, so shading between the limits draws the ramp exactly.
constexpr double limits[] = {-2.1, -1.5, -0.9, -0.3, 0.3, 0.9, 1.5, 2.1};
constexpr double scoreSpan = 2.1;  // scores -2.1 .. 2.1
constexpr double scoreFactor = 1.5;  // t = 1.5 (v - mean) / deviation

Rgb colorAt(double score, bool grayScale)
{
    if (!grayScale) return rampColor(score);
    const float g = grayLevel(score);
    return {g, g, g};
}

} // namespace

ColorLegend legendForStatistics(std::string title, std::string units, double mean, double deviation,
                                bool grayScale)
{
    // Inverts the score formula at its ends: 2.1 / 1.5 = 1.4 deviations, so mean 10 and deviation
    // 2 give 7.2 to 12.8.
    const double reach = scoreSpan / scoreFactor * deviation;
    return {std::move(title), std::move(units), mean - reach, mean, mean + reach, grayScale};
}

LegendBar legendBarFor(int viewWidth, int viewHeight)
{
    const LegendBar bar{viewWidth - 40, 48, 16, viewHeight - 72};
    // The smallest view that gets a bar is 40 x 104 pixels.
    if (bar.left < 0 || bar.height < 32) return {};
    return bar;
}

void drawColorLegendBar(const LegendBar& bar, bool grayScale, int viewWidth, int viewHeight)
{
    if (bar.height <= 0 || viewWidth <= 0 || viewHeight <= 0) return;
    // The lighting bit covers the shade model. Matrices are not attributes, so they are pushed and
    // popped separately.
    glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_LINE_BIT | GL_LIGHTING_BIT);
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LINE_SMOOTH);
    glShadeModel(GL_SMOOTH);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0.0, viewWidth, viewHeight, 0.0, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();

    const double left = bar.left, right = bar.left + bar.width;
    const double bottom = bar.top + bar.height;
    // Window y grows downwards: with top 48 and height 528, score -2.1 lands at 576, 0 at 312 and
    // 2.1 at 48.
    const auto yOf = [&](double score) { return bottom - (score + scoreSpan) / (2.0 * scoreSpan) * bar.height; };
    glBegin(GL_QUAD_STRIP);
    for (const double score : limits) {
        const Rgb c = colorAt(score, grayScale);
        glColor3f(c.r, c.g, c.b);
        glVertex2d(left, yOf(score));
        glVertex2d(right, yOf(score));
    }
    glEnd();

    glLineWidth(1.0f);
    glColor3f(0.0f, 0.0f, 0.0f);
    glBegin(GL_LINE_LOOP);
    // Half a pixel outwards puts the frame on the centres of the pixels around the ramp, not over
    // it.
    glVertex2d(left - 0.5, bar.top - 0.5);
    glVertex2d(right + 0.5, bar.top - 0.5);
    glVertex2d(right + 0.5, bottom + 0.5);
    glVertex2d(left - 0.5, bottom + 0.5);
    glEnd();
    // Ticks at the ends and the mean, on the side of the texts.
    glBegin(GL_LINES);
    for (const double score : {-scoreSpan, 0.0, scoreSpan}) {
        glVertex2d(left - 6.0, yOf(score));
        glVertex2d(left, yOf(score));
    }
    glEnd();

    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopAttrib();
}

} // namespace polyfold
