#include "render/PickRegionDrawing.h"

#include "render/GlArrays.h"
#include "render/MeshChecks.h"

namespace polyfold {

using namespace detail;

bool drawPickRegion(const TriangleMesh& mesh)
{
    if (!hasGeometry(mesh) || !sizedFor(mesh.regionLabels, mesh.faceCount) ||
        !sizedFor(mesh.faceNormals, mesh.faceCount))
        return false;
    std::vector<Vec3f> litCorners;
    std::vector<Vec3f> litNormals;
    std::vector<Vec3f> regionCorners;
    std::vector<Rgb> regionColors;
    std::vector<Face> litFaces, regionFaces;
    for (int f = 0; f < mesh.faceCount; ++f) {
        const Face& face = mesh.faces[f];
        if (!isDrawable(face, mesh.vertexCount)) continue;
        const int label = mesh.regionLabels[f];
        (label < 0 ? litFaces : regionFaces).push_back(face);
        const Rgb color = label == 0 ? Rgb{1.0f, 0.0f, 0.0f} : label == 1 ? Rgb{0.0f, 1.0f, 0.0f} : Rgb{0.0f, 0.0f, 1.0f};
        for (int k = 0; k < 3; ++k) {
            const Vec3f p = mesh.vertices[face[k]];
            if (label < 0) {
                litCorners.push_back(p);
                litNormals.push_back(mesh.faceNormals[f]);
            } else {
                regionCorners.push_back(p);
                regionColors.push_back(color);
            }
        }
    }
    drawTriangleSoup(litCorners, litNormals, {}, {mesh.vertices, litFaces});
    LightingOff unlit;
    drawTriangleSoup(regionCorners, {}, regionColors, {mesh.vertices, regionFaces});
    return true;
}

} // namespace polyfold
