// Weighted averaging of face normals over neighbouring faces, a neighbour
// counting less the more its normal differs.
// Method: Yagou, Ohtake and Belyaev 2002 (mean filtering of face normals).
#pragma once

#include "mesh/TriangleMesh.h"

namespace polyfold {

// How the difference between two face normals is measured: the angle divided
// by the centroid distance, or the angle alone.
enum class NormalDifference : int { Curvature = 0, Angle = 1 };

// Weight of a neighbour of area A at difference d:
// A / (threshold d^2 + 1), or A exp(-threshold d^2).
enum class WeightFunction : int { Similar = 0, Exponential = 1 };

struct NormalWeighting {
    float threshold = 1.0f;  // larger: weights fall off faster with the difference
    WeightFunction function = WeightFunction::Exponential;
    NormalDifference difference = NormalDifference::Angle;
};

// One averaging iteration over the (up to three) edge neighbours. Every new
// normal is formed from the normals at the start; the face's own normal takes
// no part. A face keeps its normal when the weight sum or the averaged vector
// is zero or not finite. With Curvature, a neighbour whose centroid coincides
// with the face's is skipped. Needs faceNeighbours and faceNormals for every
// face slot; does nothing otherwise.
void averageFaceNormals(TriangleMesh& mesh, const NormalWeighting& weighting);

// The same over the edge neighbours and the vertex-meet faces, the latter
// weighted by meetAtVertex (0 to 1); any neighbour whose centroid coincides
// with the face's is skipped. Builds the vertex-meet lists when absent.
void averageFaceNormalsWithVertexMeet(TriangleMesh& mesh, const NormalWeighting& weighting,
                                      float meetAtVertex);

// Angle between two unit normals, the dot product clamped to [-1, 1].
inline double normalAngle(Vec3f a, Vec3f b)
{
    const double c = dot(static_cast<Vec3d>(a), static_cast<Vec3d>(b));
    return std::acos(c < -1.0 ? -1.0 : (c > 1.0 ? 1.0 : c));
}

// True when the mesh has face neighbours and face normals for every face slot.
bool hasFaceNormalData(const TriangleMesh& mesh);

} // namespace polyfold
