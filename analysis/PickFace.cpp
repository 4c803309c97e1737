// Ray picking by intersection with each face's plane and an inside test
// against the three edge half-planes (Glassner 1989, An Introduction to Ray
// Tracing), keeping the nearest hit.
#include "analysis/PickFace.h"

#include "mesh/MissingPrecondition.h"

namespace polyfold {

namespace {

constexpr double kNoHit = 1.0e9;

// X and the third corner on the same side of each edge, or on an edge.
bool insideFace(Vec3d x, Vec3d n, const Vec3d (&corner)[3])
{
    for (int k = 0; k < 3; ++k) {
        const Vec3d start = corner[k];
        const Vec3d m = cross(n, corner[(k + 1) % 3] - start);
        if (dot(corner[(k + 2) % 3] - start, m) * dot(x - start, m) < 0.0) return false;
    }
    return true;
}

} // namespace

int pickFace(const TriangleMesh& mesh, Vec3f origin, Vec3f direction)
{
    if (!mesh.isCurrent(Attribute::FaceNormals)) throw MissingPrecondition("pick: face normals are not current");
    const Vec3d o = static_cast<Vec3d>(origin);
    const Vec3d d = static_cast<Vec3d>(direction);
    double best = kNoHit;
    int hit = -1;
    for (int f = 0; f < mesh.faceCount; ++f) {
        const Face& t = mesh.faces[f];
        if (t[0] < 0) continue;
        const Vec3d n = static_cast<Vec3d>(mesh.faceNormals[f]);
        const double facing = dot(d, n);
        if (facing == 0.0) continue;
        const Vec3d corner[3] = {static_cast<Vec3d>(mesh.vertices[t[0]]), static_cast<Vec3d>(mesh.vertices[t[1]]),
                                 static_cast<Vec3d>(mesh.vertices[t[2]])};
        const double along = dot(n, corner[0] - o) / facing;
        if (along >= 0.0 && along < best && insideFace(o + along * d, n, corner)) {
            best = along;
            hit = f;
        }
    }
    return hit;
}

void recordPick(TriangleMesh& mesh, int face)
{
    mesh.pickRecord.emplace();
    mesh.pickRecord->append(-1, face);
}

} // namespace polyfold
