// Field lines of a per-vertex direction field traced across the triangles of
// a mesh, as barycentric samples: the hatching strokes of the pen-and-ink view.
#pragma once

#include "mesh/TriangleMesh.h"

#include <optional>
#include <span>
#include <vector>

namespace polyfold {

// Position of a sample: (1 - b1 - b2) p0 + b1 p1 + b2 p2 of its face.
Vec3d facePointPosition(const TriangleMesh& mesh, const StrokeSample& sample);

// Increments of the two barycentric weights along a vector of a face's plane.
struct FaceIncrement {
    double alpha = 0.0;  // along p1 - p0
    double beta = 0.0;   // along p2 - p0
};

// Solves v = alpha (p1 - p0) + beta (p2 - p0) by Cramer's rule in the
// coordinate plane orthogonal to the largest component of the face normal
// (ties go to y first, then to x). Empty for a face without area there.
std::optional<FaceIncrement> toFaceCoordinates(const TriangleMesh& mesh, int face, Vec3d vector);

struct FieldLineOptions {
    float length = 1.0f;   // whole curve, model units; each half walks length / 2
    float step = 0.01f;    // model units per step inside a face
    int maxRecordsPerHalf = 200;
};

// The field line through `start` of a line field (one direction per vertex
// slot, sign irrelevant): the backward half in reverse order, the start, then
// the forward half. Each half ends after length / 2, at a boundary edge, at a
// face without area, where the interpolated direction vanishes or where the
// curve turns by more than a right angle. Reads faces, vertices, faceNormals
// and faceNeighbours; a start on a face that is not live, or a field or normal
// array not sized for the mesh, gives the start alone.
std::vector<StrokeSample> traceFieldLine(const TriangleMesh& mesh, const StrokeSample& start,
                                         std::span<const Vec3d> field, const FieldLineOptions& options = {});

} // namespace polyfold
