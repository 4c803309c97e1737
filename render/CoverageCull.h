// Leaving out the triangles that colour no pixel. A filled triangle makes a
// fragment only at the pixel centres it covers; on a large mesh seen whole,
// most triangles are smaller than a pixel and cover none, yet the
// rasteriser sets up every one. Before a large draw, the corners are taken
// through the current transform and viewport on the CPU (in parallel), and
// only the triangles some pixel centre may lie in are drawn, in their
// order. The test is conservative: a centre within a margin of the triangle
// (twice the GL's sub-pixel step, the rounding of its window positions)
// counts as covered, and a triangle reaching past the near or far plane is
// always drawn, so the picture is exactly that of drawing all of them.
#pragma once

#include "mesh/TriangleMesh.h"

#include <optional>
#include <span>
#include <vector>

namespace polyfold {

// On unless turned off (tests compare both ways); POLYFOLD_COVERAGE_CULL=0
// in the environment starts the process with it off.
void setCoverageCulling(bool on);
bool coverageCulling();

namespace detail {

// Draws of fewer triangles are sent whole.
inline constexpr std::size_t kCoverageCullMinimum = std::size_t{1} << 16;

// The current transform from model coordinates to window pixels.
struct PixelGrid {
    float clip[16];  // projection * model-view, column-major
    float viewport[4];
    float margin;    // pixels
};

// The grid of the current GL state, when culling is on and applies to a
// draw of `triangles` triangles: filled polygons, no polygon smoothing, no
// multisampling, drawing (not selection or feedback) mode.
std::optional<PixelGrid> cullingGrid(std::size_t triangles);

// The faces (indices into `positions`) some pixel centre may lie in, in
// their order.
void keepCoveringFaces(const PixelGrid& grid, std::span<const Vec3f> positions, std::span<const Face> faces,
                       std::vector<Face>& kept);
// The same for a triangle soup made from `faces` (soup triangle t has the
// corners of faces[t]): the soup's corner indices 3t, 3t + 1, 3t + 2 of the
// triangles kept.
void keepCoveringCorners(const PixelGrid& grid, std::span<const Vec3f> positions, std::span<const Face> faces,
                         std::vector<Face>& kept);

} // namespace detail
} // namespace polyfold
