// What a pick reports: the picked face, its corners, the hit point in file
// coordinates and the values of the display mode shown before the pick at
// that point (the mode's colour-scale field, the principal curvatures and
// the measured errors wherever they are current), in file units.
#pragma once

#include "app/core/DisplayMode.h"
#include "mesh/Vec3.h"

#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace polyfold {

class CPolyfoldDoc;

struct PickReadout {
    int face = -1;
    std::array<int, 3> vertices{};
    Vec3d point;                // file coordinates
    std::array<double, 3> barycentric{};
    DisplayMode mode = DisplayMode::None;  // the mode shown before the pick
    // Named values at the point ("maxCurvature", "vertexError", the
    // mode's field...), vertex fields interpolated with the barycentric
    // weights, face fields taken from the face.
    std::vector<std::pair<std::string, double>> values;
};

// The read-out of a pick that hit `face` along the ray (working
// coordinates), `modeBefore` being the mode shown before it. Nothing when
// there is no mesh or the face is not a live face of it.
std::optional<PickReadout> pickReadout(const CPolyfoldDoc& doc, int face, Vec3f origin, Vec3f direction,
                                       DisplayMode modeBefore);

// One line of JSON: {"face":F,"vertices":[a,b,c],"point":[x,y,z],
// "mode":N,"values":{"name":value,...}}.
std::string pickReadoutJson(const PickReadout& readout);

// One line for the status bar: "Face F (a, b, c) at (x, y, z): name value, ...".
std::string pickReadoutLine(const PickReadout& readout);

} // namespace polyfold
