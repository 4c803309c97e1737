/*
 * Answers which display mode or lighting belongs to a command id, the modes from a map and the
 * lightings from a switch. Both functions keep no state between calls beyond the constant map, and
 * give nothing for an id they don't list.
 */
#include "app/core/CommandModes.h"

#include "app/core/MenuTree.h"

#include <map>

namespace polyfold {

std::optional<DisplayMode> displayModeOfCommand(int commandId)
{
    using namespace CommandId;
    using M = DisplayMode;
    // Built on the first call and then reused. A command that sets a mode needs an entry here, or
    // the lookup reports no mode for it.
    static const std::map<int, DisplayMode> modes = {
        {FlatShading, M::FlatShading},
        {SmoothShading, M::SmoothShading},
        {WireFrame, M::WireFrame},
        {Points, M::Points},
        {NonManifoldPoints, M::BoundaryAndNonManifold},
        {EdgeNotYet, M::RidgePoints},
        {DirectionMax, M::MaxDirection},
        {DirectionMin, M::MinDirection},
        {CurvatureMax, M::MaxCurvature},
        {CurvatureMin, M::MinCurvature},
        {CurvatureMean, M::MeanCurvature},
        {CurvatureGauss, M::GaussCurvature},
        {CurvatureTotal, M::TotalCurvature},
        {CurvatureShapeIndex, M::ShapeIndex},
        {CurvatureCurvedness, M::Curvedness},
        {TensorMax, M::MaxTensorLines},
        {TensorMin, M::MinTensorLines},
        {StrokeMax, M::MaxStrokes},
        {StrokeMin, M::MinStrokes},
        {EdgeCurvature, M::EdgeCurvature},
        {Silhouette, M::Silhouette},
        {ShowVertexError, M::VertexError},
        {ShowFaceError, M::FaceError},
    };
    const auto it = modes.find(commandId);
    if (it == modes.end()) return std::nullopt;
    return it->second;
}

std::optional<LightingMode> lightingModeOfCommand(int commandId)
{
    using namespace CommandId;
    // Unlisted ids, display commands among them, fall to the default and give nothing.
    switch (commandId) {
    case LightingRgb: return LightingMode::Rgb;
    case LightingRed: return LightingMode::Red;
    case LightingGreen: return LightingMode::Green;
    case LightingBlue: return LightingMode::Blue;
    default: return std::nullopt;
    }
}

} // namespace polyfold
