// How far the faces of an element's local search (LocalFaceSearch) beyond its
// start faces lie from the element's ideal point: a vertex's ideal position,
// a face's ideal centroid. When the current point is nearer to its nearest
// start face than those faces can come, that start face is the search's
// answer, known without searching. The faces are known by their distance
// from the ideal point and by how steeply they rise from the plane through
// it across the start faces' normal, so that a point moved along the normal
// (as smoothing and noise mostly move points) is recognised as well as one
// moved a little in any direction.
#pragma once

#include "mesh/TriangleMesh.h"

#include <cstdint>
#include <span>
#include <vector>

namespace polyfold {

// The centroid of a triangle, formed in double.
inline Vec3d centroidOf(Vec3f a, Vec3f b, Vec3f c)
{
    return (static_cast<Vec3d>(a) + static_cast<Vec3d>(b) + static_cast<Vec3d>(c)) * (1.0 / 3.0);
}

// Of one element, for the faces of its search beyond its start faces, each
// figure rounded so that it holds for the exact values; all 0 never clears.
struct Clearance {
    Vec3f normal;       // unit, or 0 when the start faces have no area
    float nearest = 0;  // no face comes nearer to the ideal point (at most `reach`)
    float rise = 0;     // those within reach lie at most rise x their distance off the plane across `normal`
    float reach = 0;    // the others lie at least this far from the ideal point
};

class LocalFaceSearch;

// The clearances of every element of one kind and what they were made for.
struct Clearances {
    // For the mesh's faces and connectivity and the search depth, every
    // element's yet to be made.
    Clearances(const TriangleMesh& mesh, const std::vector<Vec3f>& ideal, int depth, std::size_t elements);

    std::vector<Clearance> element;
    int depth = 0;
    std::uint64_t faceRingStamp = 0;
    std::uint64_t vertexRingStamp = 0;
    FaceArray faces;     // the faces they were made for
    double slack = 0.0;  // 1e-6 of the largest ideal coordinate

    // True while mesh and depth are the ones they were made for.
    bool describe(const TriangleMesh& mesh, int searchDepth) const;
};

// One element's clearance, made from the faces its search visits: each face
// beyond the start faces is measured from the ideal point when its bounding
// sphere comes within reach, `reachInEdges` times the longest edge of the
// start faces (further reach clears larger moves at the cost of measuring
// more faces). The normal is that of the start faces together.
class ClearanceMaker {
public:
    static constexpr double reachInEdges = 1.25;
    ClearanceMaker(const TriangleMesh& mesh, const std::vector<Vec3f>& ideal, std::span<const int> startFaces,
                   Vec3d idealPoint, double slack);
    // A face `depth` steps from the start faces.
    void add(const LocalFaceSearch& search, int g, int depth);
    Clearance made() const;

private:
    const TriangleMesh& mesh_;
    const std::vector<Vec3f>& ideal_;
    Vec3d point_;
    double slack_;
    Vec3f normal_;
    double reach_ = 0.0;
    double nearest_ = 0.0;
    double rise_ = 0.0;
};

// True when the point p, at squared distance distance2 from the nearest of
// the element's start faces, is strictly nearer to it than to any other face
// of the search; idealPoint is the element's ideal point.
bool isCleared(const Clearance& c, Vec3d p, Vec3d idealPoint, double distance2, double slack);

} // namespace polyfold
