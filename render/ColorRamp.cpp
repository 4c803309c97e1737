/*
 * Colours a scalar field by how far each value lies from the field's mean. Two serial passes give
 * mean and deviation; each value then becomes a score and the score a colour, in parallel, with
 * every iteration writing its own slot. Float fields are scored in single precision, edge values
 * in double. A constant field has no deviation, so its scores are NaN, which both ramps show as
 * black.
 */
#include "render/ColorRamp.h"

#include "mesh/Parallel.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace polyfold {
namespace {

// Sums in index order on one thread: a split sum would round differently.
template <typename T>
FieldStatistics statisticsOf(std::span<const T> values)
{
    FieldStatistics s;
    if (values.empty()) return s;
    const double n = static_cast<double>(values.size());
    double sum = 0.0;
    for (T v : values) sum += v;
    s.mean = sum / n;
    double squares = 0.0;
    for (T v : values) {
        const double d = v - s.mean;
        squares += d * d;
    }
    // Divides by n, not n - 1: the values 1 and 3 have mean 2 and deviation 1.
    s.deviation = std::sqrt(squares / n);
    return s;
}

// Scores of a float field computed in single precision.
template <typename ColorOf>
std::vector<Rgb> colorsOf(std::span<const float> values, ColorOf colorOf)
{
    const FieldStatistics s = statisticsOf(values);
    const float mean = static_cast<float>(s.mean);
    const float deviation = static_cast<float>(s.deviation);
    std::vector<Rgb> out(values.size());
    parallelFor(values.size(), [&](std::size_t i) {
        // Tested after narrowing, so a deviation too small for a float also counts as zero.
        const float t = deviation == 0.0f ? std::numeric_limits<float>::quiet_NaN()
                                          : 1.5f * (values[i] - mean) / deviation;
        out[i] = colorOf(t);
    });
    return out;
}

} // namespace

FieldStatistics fieldStatistics(std::span<const float> values) { return statisticsOf(values); }
FieldStatistics fieldStatistics(std::span<const double> values) { return statisticsOf(values); }

double standardScore(double value, double mean, double deviation)
{
    // A value one deviation above the mean scores 1.5.
    return deviation == 0.0 ? std::numeric_limits<double>::quiet_NaN() : 1.5 * (value - mean) / deviation;
}

Rgb rampColor(double t)
{
    constexpr double k = 1.6666666;
    // NaN needs its own test: it fails every comparison and would otherwise reach the last return.
    if (std::isnan(t) || t < -2.1) return {0.0f, 0.0f, 0.0f};
    if (t < -1.5) return {0.0f, 0.0f, static_cast<float>((t + 2.1) * k)};
    if (t < -0.9) return {0.0f, static_cast<float>((t + 1.5) * k), 1.0f};
    if (t < -0.3) return {0.0f, 1.0f, static_cast<float>((t + 0.3) * -k)};
    // Bands are 0.6 wide and k is about 1 / 0.6, so a channel runs from 0 to 1 across a band; t =
    // 0 gives red 0.5 with full green.
    if (t < 0.3) return {static_cast<float>((t + 0.3) * k), 1.0f, 0.0f};
    if (t < 0.9) return {1.0f, static_cast<float>((t - 0.9) * -k), 0.0f};
    if (t < 1.5) return {1.0f, 0.0f, static_cast<float>((t - 0.9) * k)};
    // This slope reaches 0.75 at t = 2.1, meeting the constant colour below.
    if (t < 2.1) return {1.0f, static_cast<float>((t - 1.5) * 1.25), 1.0f};
    return {1.0f, 0.75f, 1.0f};
}

float grayLevel(double t)
{
    if (std::isnan(t)) return 0.0f;
    return static_cast<float>(std::clamp((t + 2.1) * 0.23809525, 0.0, 1.0));
}

Rgb rainbowColor(double value, double mean, double deviation)
{
    return rampColor(standardScore(value, mean, deviation));
}

Rgb grayColor(double value, double mean, double deviation)
{
    const float g = grayLevel(standardScore(value, mean, deviation));
    return {g, g, g};
}

std::vector<Rgb> rainbowColors(std::span<const float> values)
{
    return colorsOf(values, [](float t) { return rampColor(t); });
}

std::vector<Rgb> grayColors(std::span<const float> values)
{
    return colorsOf(values, [](float t) {
        const float g = grayLevel(t);
        return Rgb{g, g, g};
    });
}

std::vector<Rgb> edgeRainbowColors(std::span<const std::array<double, 3>> values)
{
    std::vector<double> flat;
    flat.reserve(values.size() * 3);
    // Edge k of face f lands at 3 * f + k, the order drawEdgeColorMap reads.
    for (const auto& face : values) flat.insert(flat.end(), face.begin(), face.end());
    const FieldStatistics s = statisticsOf(std::span<const double>(flat));
    std::vector<Rgb> out(flat.size());
    parallelFor(flat.size(), [&](std::size_t i) { out[i] = rainbowColor(flat[i], s.mean, s.deviation); });
    return out;
}

} // namespace polyfold
