// The data derived from a mesh's geometry, named once: each records the
// geometry stamp it was computed for (TriangleMesh::isCurrent). Their names,
// shapes and storage are the rows of the attribute table (app/core).
#pragma once

#include <cstddef>

namespace polyfold {

enum class Attribute : int {
    VertexNormals,
    FaceNormals,
    FaceCentroids,
    Curvature,  // both principal curvatures and directions, made together
    RidgeDirections,
    EdgeCurvature,
    FeatureMarks,  // ridge and ravine marks
    FeatureLines,  // ridge and ravine line graphs
    CreaseLines,
    Strokes,
    StrokeMask,
    PickRegion,  // region labels and the pick record
    VertexErrors,
    FaceErrors,
    Count
};

inline constexpr std::size_t kAttributeCount = static_cast<std::size_t>(Attribute::Count);

} // namespace polyfold
