// One row per display mode: what the next draw rebuilds after the mesh
// changed, which values go to the histogram window, and the drawing. Adding
// a mode is adding a row in DisplayModeTable.cpp.
#pragma once

#include "app/core/DisplayMode.h"
#include "render/ViewCamera.h"

#include <vector>

namespace polyfold {

class CPolyfoldDoc;
class TriangleMesh;

// Rebuild steps of a mode, run in the order declared here.
enum class RecomputeStep : unsigned {
    VertexNormals = 1u << 0,
    FaceNormals = 1u << 1,
    Curvature = 1u << 2,
    EdgeCurvature = 1u << 3,
    Creases = 1u << 4,  // with the AngleDialog's rule and values
    VertexErrors = 1u << 5,  // the error meter's vertex errors
    FaceErrors = 1u << 6,    // the error meter's face errors (and face normals)
};

constexpr unsigned operator|(RecomputeStep a, RecomputeStep b)
{
    return static_cast<unsigned>(a) | static_cast<unsigned>(b);
}
constexpr unsigned operator|(unsigned a, RecomputeStep b) { return a | static_cast<unsigned>(b); }
constexpr bool hasStep(unsigned steps, RecomputeStep step) { return (steps & static_cast<unsigned>(step)) != 0; }

// What a drawing reads besides the mesh.
struct SceneInputs {
    const TriangleMesh& mesh;
    const CPolyfoldDoc& doc;
    const ViewCamera& camera;
    bool grayScale;
};

// The field a colour-map mode colours by, for its legend.
struct ColorScaleField {
    const char* title = nullptr;  // null: the mode shows no colour scale
    const char* units = "";       // of the values in file units
    // The values scale with length to this power: a value in working
    // coordinates times fileScale^power is the value in file units.
    int lengthPower = 0;
    // The coloured values, in the statistics' order; empty when the mode's
    // data are absent or sized for another mesh.
    std::vector<double> (*values)(const CPolyfoldDoc& doc) = nullptr;
};

struct DisplayModeRow {
    DisplayMode mode;
    unsigned steps;  // RecomputeStep bits
    // Normals (VertexNormals, FaceNormals bits) taken afresh before every
    // frame: the ridge marks and line graphs are drawn over the surface as it
    // is now.
    unsigned frameSteps;
    // The histogram window's values, or null for a mode without histogram.
    std::vector<double> (*histogram)(const CPolyfoldDoc& doc);
    // Draws the mode; false when its data are absent or sized for another
    // mesh, in which case the scene draws flat shading instead.
    bool (*draw)(const SceneInputs& in);
    // The surface is coloured in grey when "Gray-Scale" is on, and so are
    // the histogram's bins.
    bool histogramFollowsGrayScale = false;
    // The colour scale of the legend; also grey when the histogram is.
    ColorScaleField colorScale{};
};

// The row of a mode; null for a number outside the table.
const DisplayModeRow* displayModeRow(DisplayMode mode);

} // namespace polyfold
