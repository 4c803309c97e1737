/*
 * Bins a list of values over mean ± 3 deviations and turns the counts into coloured bars. setData
 * stores the values, derives the statistics and clip range and then recounts; a resize changes
 * only the number of bins and recounts. layout reads the results without changing them, so values,
 * range and bins must be brought up to date through these calls first.
 */
#include "render/GraphModel.h"

#include "render/ColorRamp.h"

#include <algorithm>
#include <cstdio>
#include <span>

namespace polyfold {
namespace {

// snprintf cuts the text at 63 characters, which matters because %f writes a very large value with
// hundreds of digits.
GraphText formatted(int y, const char* format, double value)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, value);
    return {0, y, buffer};
}

// Clamping comes first because converting an out-of-range float to an 8-bit integer is undefined.
// The fraction is dropped: 0.5 gives 127.
std::uint8_t channel(float c) { return static_cast<std::uint8_t>(std::clamp(c, 0.0f, 1.0f) * 255.0f); }

} // namespace

void GraphModel::setData(std::vector<double> newValues)
{
    values = std::move(newValues);
    valueCount = static_cast<int>(values.size());
    const FieldStatistics s = fieldStatistics(std::span<const double>(values));
    mean = s.mean;
    deviation = s.deviation;
    clipMax = mean + 3.0 * deviation;
    clipMin = mean - 3.0 * deviation;
    rebin();
}

void GraphModel::rebin(int clientWidth)
{
    // A client width of 300 gives 270 bins.
    binCount = std::max(clientWidth - 30, 0);
    rebin();
}

void GraphModel::rebin()
{
    binCounts.assign(binCount, 0);
    binLowerEdges.assign(binCount, 0.0);
    const double range = clipMax - clipMin;
    if (binCount > 0) {
        for (double v : values) {
            int bin = 0;
            // When all values are equal the range is 0 and everything is counted in bin 0,
            // avoiding a division by zero.
            if (range != 0.0) {
                // With a clip range of -3 to 3 and 270 bins, 0 gives x = 135. Values beyond the
                // range are counted in the first or last bin, so the counts still add up to the
                // number of values.
                const double x = (v - clipMin) * binCount / range;
                // Written so that a value that is not a number lands in bin 0.
                if (x >= binCount) bin = binCount - 1;
                else if (x >= 0.0) bin = static_cast<int>(x);
            }
            ++binCounts[bin];
        }
    }
    maxBinCount = binCounts.empty() ? 0 : *std::max_element(binCounts.begin(), binCounts.end());
    for (int i = 0; i < binCount; ++i) binLowerEdges[i] = i * range / binCount + clipMin;
}

GraphPicture GraphModel::layout(int width, int height) const
{
    GraphPicture picture;
    picture.width = width;
    picture.height = height;
    if (valueCount == 0) return picture;
    picture.texts = {formatted(0, "Clip Min: %f", clipMin), formatted(20, "Clip Max: %f", clipMax),
                     formatted(40, "Average : %f", mean), formatted(60, "Varience: %f", deviation)};
    // 64-bit arithmetic keeps the count times height and index times width products below from
    // overflowing an int.
    const long long baseline = height - 20;
    const long long plotHeight = height - 30;
    const long long plotWidth = width - 30;
    // Also covers the case of no bins, so neither division below has a zero divisor; the texts are
    // still returned.
    if (maxBinCount <= 0) return picture;
    picture.bars.reserve(binCount);
    for (int i = 0; i < binCount; ++i) {
        const Rgb c = grayScale ? grayColor(binLowerEdges[i], mean, deviation)
                                : rainbowColor(binLowerEdges[i], mean, deviation);
        const long long x = i * plotWidth / binCount + 20;
        // The fullest bin spans the whole plot height, 170 rows in a 200-pixel picture. Integer
        // division can reduce a small count to height 0.
        const long long h = binCounts[i] * plotHeight / maxBinCount;
        picture.bars.push_back({static_cast<int>(x), static_cast<int>(baseline), static_cast<int>(h),
                                channel(c.r), channel(c.g), channel(c.b)});
    }
    return picture;
}

} // namespace polyfold
