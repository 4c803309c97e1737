/*
 * Pins the mapping from scores to rainbow colours and grey levels, first for single scores and
 * then for whole fields. A field is reduced to its mean and deviation, each value becomes the
 * score 1.5 * (value - mean) / deviation, and the ramp turns that score into a colour. The special
 * cases are NaN, a constant field and an empty one.
 */
#include "render/ColorRamp.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace polyfold {
namespace {

constexpr float tolerance = 1e-5f;

void expectColor(Rgb actual, Rgb expected)
{
    EXPECT_NEAR(actual.r, expected.r, tolerance);
    EXPECT_NEAR(actual.g, expected.g, tolerance);
    EXPECT_NEAR(actual.b, expected.b, tolerance);
}

struct RampCase {
    double score;
    Rgb color;
};

TEST(ColorRamp, ScoresMapToTheNineSegments)
{
    // Breakpoints lie 0.6 apart from -2.1 to 2.1, giving seven sloped segments plus a constant one
    // at each end. The scores hit the breakpoints and the midpoints: 1.8 is halfway from green 0
    // to 0.75, hence 0.375.
    const RampCase cases[] = {
        {-5.0, {0, 0, 0}},          {-2.1000001, {0, 0, 0}},   {-2.1, {0, 0, 0}},
        {-1.8, {0, 0, 0.5f}},       {-1.5, {0, 0, 1}},         {-1.2, {0, 0.5f, 1}},
        {-0.9, {0, 1, 1}},          {-0.6, {0, 1, 0.5f}},      {-0.3, {0, 1, 0}},
        {0.0, {0.5f, 1, 0}},        {0.3, {1, 1, 0}},          {0.6, {1, 0.5f, 0}},
        {0.9, {1, 0, 0}},           {1.2, {1, 0, 0.5f}},       {1.5, {1, 0, 1}},
        {1.8, {1, 0.375f, 1}},      {2.1, {1, 0.75f, 1}},      {50.0, {1, 0.75f, 1}},
    };
    for (const RampCase& c : cases) {
        SCOPED_TRACE(c.score);
        const Rgb got = rampColor(c.score);
        EXPECT_NEAR(got.r, c.color.r, 1e-5);
        EXPECT_NEAR(got.g, c.color.g, 1e-5);
        EXPECT_NEAR(got.b, c.color.b, 1e-5);
    }
}

TEST(ColorRamp, ScoreThatIsNotANumberIsBlack)
{
    // NaN fails every ordered comparison, so range checks alone do not settle its colour.
    expectColor(rampColor(std::numeric_limits<double>::quiet_NaN()), {0, 0, 0});
    EXPECT_EQ(grayLevel(std::numeric_limits<double>::quiet_NaN()), 0.0f);
}

TEST(ColorRamp, GreyLevelsRunFromBlackToWhite)
{
    EXPECT_NEAR(grayLevel(0.0), 0.5f, 1e-6);
    EXPECT_EQ(grayLevel(-2.1), 0.0f);
    EXPECT_EQ(grayLevel(-3.0), 0.0f);
    EXPECT_NEAR(grayLevel(2.1), 1.0f, 1e-6);
    EXPECT_EQ(grayLevel(3.0), 1.0f);
}

TEST(ColorRamp, StatisticsArePopulationMeanAndDeviation)
{
    const std::vector<double> v{2, 4, 4, 4, 5, 5, 7, 9};
    const FieldStatistics s = fieldStatistics(std::span<const double>(v));
    EXPECT_DOUBLE_EQ(s.mean, 5.0);
    // The squared differences add up to 32; 32 / 8 = 4, whose root is 2. Dividing by 7 instead
    // would give about 2.14.
    EXPECT_DOUBLE_EQ(s.deviation, 2.0);
}

TEST(ColorRamp, FieldColoursUseTheFieldsOwnScores)
{
    // Mean 5, deviation 2: 5 scores 0, 7 scores 1.5, 4 scores -0.75.
    const std::vector<float> v{2, 4, 4, 4, 5, 5, 7, 9};
    const std::vector<Rgb> colors = rainbowColors(v);
    ASSERT_EQ(colors.size(), v.size());
    expectColor(colors[4], {0.5f, 1, 0});
    expectColor(colors[6], {1, 0, 1});
    // Score -0.75 is a quarter of the way from -0.9 (blue 1) to -0.3 (blue 0), which leaves blue
    // at 0.75.
    expectColor(colors[1], {0, 1, 0.75f});

    const std::vector<Rgb> greys = grayColors(v);
    expectColor(greys[4], {0.5f, 0.5f, 0.5f});
}

TEST(ColorRamp, ConstantFieldIsBlackInBothRamps)
{
    const std::vector<float> v(10, 0.1f);
    for (const Rgb& c : rainbowColors(v)) expectColor(c, {0, 0, 0});
    for (const Rgb& c : grayColors(v)) expectColor(c, {0, 0, 0});
    // With deviation 0 the score would be 0 / 0. The expected result is black, not the (0.5, 1, 0)
    // that score 0 gets.
    expectColor(rainbowColor(3.0, 3.0, 0.0), {0, 0, 0});
}

TEST(ColorRamp, EdgeVariantCountsEveryValueOfEveryFace)
{
    // Values 1 and 3, mean 2, deviation 1: scores -1.5 and 1.5.
    const std::vector<std::array<double, 3>> edges{{1, 3, 1}, {3, 1, 3}};
    const std::vector<Rgb> colors = edgeRainbowColors(edges);
    // Two faces with three values each give a flat list in face order, so index 5 is the last
    // corner of the second face.
    ASSERT_EQ(colors.size(), 6u);
    expectColor(colors[0], {0, 0, 1});
    expectColor(colors[1], {1, 0, 1});
    expectColor(colors[5], {1, 0, 1});
}

TEST(ColorRamp, EmptyFieldGivesNoColours)
{
    EXPECT_TRUE(rainbowColors({}).empty());
    EXPECT_TRUE(edgeRainbowColors({}).empty());
}

} // namespace
} // namespace polyfold
