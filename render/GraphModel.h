// The histogram shown by the "Graph" window: the values of one scalar field,
// their statistics, the bins for the window's width, and the picture as a
// list of texts and coloured vertical lines, so that the window and the
// image writer paint the same thing. No toolkit.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace polyfold {

struct GraphText {
    int x = 0;
    int y = 0;  // top of the text line
    std::string text;
};

// A one-pixel wide vertical line drawn from (x, yBottom) upwards, the end
// point excluded: it covers rows yBottom - height + 1 .. yBottom, none when
// height is 0.
struct GraphBar {
    int x = 0;
    int yBottom = 0;
    int height = 0;
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
};

// Black texts and coloured bars on a white background; both empty while the
// graph holds no values.
struct GraphPicture {
    int width = 0;
    int height = 0;
    std::vector<GraphText> texts;
    std::vector<GraphBar> bars;
};

class GraphModel {
public:
    static constexpr int initialWidth = 300;
    static constexpr int initialHeight = 200;

    std::vector<double> values;
    int valueCount = 0;
    double mean = 0.0;
    double deviation = 0.0;  // population standard deviation
    double clipMax = 0.0;    // mean + 3 deviation
    double clipMin = 0.0;    // mean - 3 deviation
    int binCount = 0;        // client width - 30; 0 until the first resize
    std::vector<int> binCounts;
    std::vector<double> binLowerEdges;
    int maxBinCount = 1;
    bool grayScale = false;  // bins in the grey ramp instead of the colour ramp

    // Takes the values, computes the statistics and recounts the bins.
    void setData(std::vector<double> newValues);
    // The resize step: binCount = clientWidth - 30 (no bins below 31 pixels),
    // then recount.
    void rebin(int clientWidth);
    // Recounts the current bins.
    void rebin();

    // The picture for a client area of the given size; each bin in the ramp
    // colour of its lower edge.
    GraphPicture layout(int width, int height) const;
};

} // namespace polyfold
