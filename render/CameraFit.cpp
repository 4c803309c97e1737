/*
 * Frames a mesh by resetting the camera first, so that each early return leaves it in a defined
 * state, then taking the translation from the box's centre and the field of view from its largest
 * extent.
 */
#include "render/CameraFit.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace polyfold {

namespace {

constexpr double kNormalisedExtent = 20.0;

struct Box {
    // Starts inside out, so the first point added replaces both ends.
    Vec3f low{std::numeric_limits<float>::max(), std::numeric_limits<float>::max(),
              std::numeric_limits<float>::max()};
    Vec3f high{std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest(),
               std::numeric_limits<float>::lowest()};
    bool empty = true;

    void add(const Vec3f& p)
    {
        for (int k = 0; k < 3; ++k) {
            low[k] = std::min(low[k], p[k]);
            high[k] = std::max(high[k], p[k]);
        }
        empty = false;
    }
};

Box boxOf(const TriangleMesh& mesh)
{
    Box box;
    for (int f = 0; f < mesh.faceCount; ++f) {
        if (!mesh.isLive(f)) continue;
        for (int k = 0; k < 3; ++k) {
            const int v = mesh.faces[f][k];
            if (v >= 0 && v < mesh.vertexCount) box.add(mesh.vertices[v]);
        }
    }
    if (box.empty)
        for (const Vec3f& p : mesh.vertices) box.add(p);
    return box;
}

} // namespace

void fitCameraToMesh(ViewCamera& camera, const TriangleMesh& mesh)
{
    const ViewCamera initial;
    camera.rotationAngles = initial.rotationAngles;
    camera.translation = initial.translation;
    camera.fieldOfView = initial.fieldOfView;
    const Box box = boxOf(mesh);
    if (box.empty) return;
    double extent = 0.0;
    for (int k = 0; k < 3; ++k) {
        camera.translation[k] = -0.5f * (box.low[k] + box.high[k]);
        extent = std::max(extent, static_cast<double>(box.high[k]) - box.low[k]);
    }
    if (!(extent > 0.0) || !std::isfinite(extent)) return;
    constexpr double toRadians = std::numbers::pi / 180.0;
    // The tangent is scaled, not the angle, since at a fixed distance the visible height grows
    // with the tangent of the half angle. Extent 20 keeps 22.5 degrees; extent 40 doubles the
    // tangent from 0.199 to 0.398 and gives about 43.4, not 45.
    const double halfAngle = std::atan(std::tan(initial.fieldOfView * 0.5 * toRadians) * extent / kNormalisedExtent);
    camera.fieldOfView = static_cast<float>(2.0 * halfAngle / toRadians);
}

} // namespace polyfold
