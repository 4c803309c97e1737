// Colour scales of scalar fields: a value is coloured by its standard score
// t = 1.5 (v - mean) / deviation on a nine-segment ramp (black, blue, cyan,
// green, yellow, red, magenta, pale pink) or on a grey ramp. Pure functions.
#pragma once

#include <array>
#include <span>
#include <vector>

namespace polyfold {

struct Rgb {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
};

struct FieldStatistics {
    double mean = 0.0;
    double deviation = 0.0;  // population standard deviation
};

// Mean and deviation accumulated in double precision.
FieldStatistics fieldStatistics(std::span<const float> values);
FieldStatistics fieldStatistics(std::span<const double> values);

// Standard score; not a number when the deviation is zero.
double standardScore(double value, double mean, double deviation);

// Ramp colour of a score; a score that is not a number is black.
Rgb rampColor(double score);
// Grey level (t + 2.1) / 4.2 clamped to 0..1; not a number gives 0.
float grayLevel(double score);

// One value with given statistics (the histogram bins).
Rgb rainbowColor(double value, double mean, double deviation);
Rgb grayColor(double value, double mean, double deviation);

// Colours of a float field with its own statistics; the mean and deviation
// are kept as floats, as are the scores.
std::vector<Rgb> rainbowColors(std::span<const float> values);
std::vector<Rgb> grayColors(std::span<const float> values);

// The edge variant: three doubles per face, statistics in double precision
// over all of them. Result: three colours per face, in face order.
std::vector<Rgb> edgeRainbowColors(std::span<const std::array<double, 3>> values);

} // namespace polyfold
