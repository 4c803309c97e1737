/*
 * Draws a mesh as two triangle soups split by region label: faces with a negative label are lit,
 * the others take a flat colour by label. Both soups are built in one cached pass over the
 * drawable faces, and the lit one is drawn before lighting is turned off for the region. Label
 * values are read only while building, so a new labelling shows up once the change stamp makes the
 * cache rebuild.
 */
#include "render/PickRegionDrawing.h"

#include "render/FrameCache.h"
#include "render/GlArrays.h"
#include "render/MeshChecks.h"

namespace polyfold {

using namespace detail;

bool drawPickRegion(const TriangleMesh& mesh)
{
    if (!hasGeometry(mesh) || !sizedFor(mesh.regionLabels, mesh.faceCount) ||
        !sizedFor(mesh.faceNormals, mesh.faceCount))
        return false;
    // Faces outside the region lit with their normals, the region's three
    // rings in red, green and blue; built once per change stamp.
    struct Soups {
        std::vector<Vec3f> litCorners, litNormals, regionCorners;
        std::vector<Rgb> regionColors;
        std::vector<Face> litFaces, regionFaces;
    };
    thread_local FrameCache<Soups> cache;
    const Soups& soups = cache.get(mesh, 0.0f, [&](Soups& s) {
        s = {};
        for (int f = 0; f < mesh.faceCount; ++f) {
            const Face& face = mesh.faces[f];
            if (!isDrawable(face, mesh.vertexCount)) continue;
            const int label = mesh.regionLabels[f];
            const Rgb color = label == 0   ? Rgb{1.0f, 0.0f, 0.0f}
                              : label == 1 ? Rgb{0.0f, 1.0f, 0.0f}
                                           : Rgb{0.0f, 0.0f, 1.0f};
            (label < 0 ? s.litFaces : s.regionFaces).push_back(face);
            // A vertex shared by faces with different labels needs a different colour in each, so
            // corners are copied per face. Each corner adds one position and one normal or colour,
            // which keeps the parallel arrays the same length.
            for (int k = 0; k < 3; ++k) {
                const Vec3f p = mesh.vertices[face[k]];
                if (label < 0) {
                    s.litCorners.push_back(p);
                    s.litNormals.push_back(mesh.faceNormals[f]);
                } else {
                    s.regionCorners.push_back(p);
                    s.regionColors.push_back(color);
                }
            }
        }
    });
    drawTriangleSoup({soups.litCorners, keptFor(BufferSlot::PickLitCorners, mesh)},
                     {soups.litNormals, keptFor(BufferSlot::PickLitNormals, mesh)}, {},
                     {mesh.vertices, soups.litFaces});
    LightingOff unlit;
    drawTriangleSoup({soups.regionCorners, keptFor(BufferSlot::PickRegionCorners, mesh)}, {},
                     {soups.regionColors, keptFor(BufferSlot::PickRegionColors, mesh)},
                     {mesh.vertices, soups.regionFaces});
    return true;
}

} // namespace polyfold
