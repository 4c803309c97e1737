// The numbers of everything the view can show of a mesh. Any other number
// draws nothing.
#pragma once

namespace polyfold {

enum class DisplayMode : int {
    None = 0,
    SmoothShading = 1,
    FlatShading = 2,
    WireFrame = 3,
    MaxDirection = 5,
    RidgePoints = 6,
    RidgeGlyphs = 7,
    MaxCurvature = 10,
    LineGraphs = 12,
    MaxTensorLines = 14,
    MinTensorLines = 15,
    MinDirection = 16,
    TotalCurvature = 17,
    MeanCurvature = 18,
    GaussCurvature = 19,
    MinCurvature = 20,
    BoundaryAndNonManifold = 21,
    EdgeCurvature = 22,
    Silhouette = 23,
    MaxStrokes = 24,
    MinStrokes = 25,
    Points = 26,
    VertexError = 28,
    FaceError = 29,
    PickRegion = 30,
    ShapeIndex = 31,
    Curvedness = 32,
};

} // namespace polyfold
