#include "render/GraphModel.h"

#include <gtest/gtest.h>

#include <numeric>

namespace polyfold {
namespace {

int total(const GraphModel& g) { return std::accumulate(g.binCounts.begin(), g.binCounts.end(), 0); }

TEST(GraphModel, StartsEmptyWithNoBins)
{
    const GraphModel g;
    EXPECT_EQ(g.valueCount, 0);
    EXPECT_EQ(g.binCount, 0);
    EXPECT_EQ(g.maxBinCount, 1);
    const GraphPicture p = g.layout(300, 200);
    EXPECT_TRUE(p.texts.empty());
    EXPECT_TRUE(p.bars.empty());
}

TEST(GraphModel, StatisticsAndClipRange)
{
    GraphModel g;
    g.setData({2, 4, 4, 4, 5, 5, 7, 9});
    EXPECT_EQ(g.valueCount, 8);
    EXPECT_DOUBLE_EQ(g.mean, 5.0);
    EXPECT_DOUBLE_EQ(g.deviation, 2.0);
    EXPECT_DOUBLE_EQ(g.clipMax, 11.0);
    EXPECT_DOUBLE_EQ(g.clipMin, -1.0);
}

TEST(GraphModel, WindowOf330PixelsGives300Bins)
{
    GraphModel g;
    g.rebin(330);
    g.setData({2, 4, 4, 4, 5, 5, 7, 9});
    EXPECT_EQ(g.binCount, 300);
    ASSERT_EQ(g.binCounts.size(), 300u);
    EXPECT_EQ(total(g), 8);
    // Bin of v: (v + 1) * 300 / 12, truncated.
    EXPECT_EQ(g.binCounts[75], 1);   // 2
    EXPECT_EQ(g.binCounts[125], 3);  // 4
    EXPECT_EQ(g.binCounts[150], 2);  // 5
    EXPECT_EQ(g.maxBinCount, 3);
    EXPECT_DOUBLE_EQ(g.binLowerEdges[0], -1.0);
    EXPECT_DOUBLE_EQ(g.binLowerEdges[150], 5.0);
}

TEST(GraphModel, OutliersPileUpInTheEndBins)
{
    std::vector<double> v(999);
    for (int i = 0; i < 999; ++i) v[i] = i % 10;
    v.push_back(1.0e6);
    GraphModel g;
    g.rebin(130);
    g.setData(v);
    EXPECT_EQ(g.binCounts.back(), 1);
    EXPECT_EQ(total(g), 1000);
    // The bulk lies within three deviations of the mean, away from the ends.
    EXPECT_EQ(g.binCounts[0], 0);
    EXPECT_GT(*std::max_element(g.binCounts.begin(), g.binCounts.end() - 1), 0);
}

TEST(GraphModel, ConstantFieldLandsInBinZero)
{
    GraphModel g;
    g.rebin(100);
    g.setData(std::vector<double>(50, 3.5));
    EXPECT_EQ(g.clipMin, g.clipMax);
    EXPECT_EQ(g.binCounts[0], 50);
    EXPECT_EQ(g.maxBinCount, 50);
}

TEST(GraphModel, NarrowWindowHasNoBinsButKeepsTheTexts)
{
    GraphModel g;
    g.rebin(25);
    g.setData({1, 2, 3});
    EXPECT_EQ(g.binCount, 0);
    EXPECT_TRUE(g.binCounts.empty());
    EXPECT_EQ(g.maxBinCount, 0);
    const GraphPicture p = g.layout(25, 200);
    EXPECT_EQ(p.texts.size(), 4u);
    EXPECT_TRUE(p.bars.empty());
}

TEST(GraphModel, ResizingRecountsTheValues)
{
    GraphModel g;
    g.setData({1, 2, 3});
    EXPECT_EQ(g.binCount, 0);
    g.rebin(40);
    EXPECT_EQ(g.binCount, 10);
    EXPECT_EQ(total(g), 3);
}

TEST(GraphModel, TextsAreTheFourStatisticsLines)
{
    GraphModel g;
    g.setData({2, 4, 4, 4, 5, 5, 7, 9});
    const GraphPicture p = g.layout(300, 200);
    ASSERT_EQ(p.texts.size(), 4u);
    EXPECT_EQ(p.texts[0].text, "Clip Min: -1.000000");
    EXPECT_EQ(p.texts[1].text, "Clip Max: 11.000000");
    EXPECT_EQ(p.texts[2].text, "Average : 5.000000");
    EXPECT_EQ(p.texts[3].text, "Varience: 2.000000");
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(p.texts[i].x, 0);
        EXPECT_EQ(p.texts[i].y, 20 * i);
    }
}

TEST(GraphModel, BarsAreOnePixelColumnsColouredByTheRamp)
{
    GraphModel g;
    g.rebin(330);
    g.setData({2, 4, 4, 4, 5, 5, 7, 9});
    const GraphPicture p = g.layout(330, 200);
    ASSERT_EQ(p.bars.size(), 300u);
    // Plot width 300 equals the bin count: bar i at x = i + 20.
    const GraphBar& four = p.bars[125];
    EXPECT_EQ(four.x, 145);
    EXPECT_EQ(four.yBottom, 180);
    EXPECT_EQ(four.height, 170);  // the fullest bin spans the plot height
    EXPECT_EQ(p.bars[150].height, 2 * 170 / 3);
    EXPECT_EQ(p.bars[0].height, 0);
    // Bin 150 starts at the mean: (0.5, 1, 0) truncated to 8 bits.
    EXPECT_EQ(p.bars[150].red, 127);
    EXPECT_EQ(p.bars[150].green, 255);
    EXPECT_EQ(p.bars[150].blue, 0);
    // Bin 0 starts at mean - 3 deviations: black.
    EXPECT_EQ(p.bars[0].red + p.bars[0].green + p.bars[0].blue, 0);
}

// With the grey ramp the bins are grey levels (t + 2.1) / 4.2 of the score
// t = 1.5 (edge - mean) / deviation, like the surface.
TEST(GraphModel, GrayScaleBarsUseTheGreyRamp)
{
    GraphModel g;
    g.grayScale = true;
    g.rebin(330);
    g.setData({2, 4, 4, 4, 5, 5, 7, 9});  // mean 5, deviation 2, bins 0.04 wide from -1
    const GraphPicture p = g.layout(330, 200);
    ASSERT_EQ(p.bars.size(), 300u);
    const struct {
        int bin;
        int level;
    } cases[] = {
        {150, 127},  // the mean: grey 0.5
        {0, 0},      // three deviations below: black
        {299, 255},  // beyond 1.4 deviations above: white
        {200, 218},  // edge 7: t = 1.5, (1.5 + 2.1) / 4.2 = 0.857
        {125, 81},   // edge 4: t = -0.75, 1.35 / 4.2 = 0.321
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bin);
        const GraphBar& bar = p.bars[static_cast<std::size_t>(c.bin)];
        EXPECT_NEAR(bar.red, c.level, 1);
        EXPECT_EQ(bar.green, bar.red);
        EXPECT_EQ(bar.blue, bar.red);
    }
}

} // namespace
} // namespace polyfold
