// The analysis tools: errors against the mesh as opened, and the double-click
// pick with the region grown around the picked face.
#include "analysis/PickFace.h"
#include "analysis/PickRegion.h"
#include "app/core/CPolyfoldDoc.h"

namespace polyfold {

namespace {

constexpr double kPickRegionSize = 0.5;

} // namespace

// The scene measures the errors and fills the histogram when it draws.
void CPolyfoldDoc::onShowVertexError()
{
    DisplayMode = DisplayMode::VertexError;
    recomputeFlag = 1;
    refreshView();
}

void CPolyfoldDoc::onShowFaceError()
{
    DisplayMode = DisplayMode::FaceError;
    recomputeFlag = 1;
    refreshView();
}

// Face normals are taken afresh: after an edit they may describe the
// geometry before it.
int CPolyfoldDoc::pick(Vec3f origin, Vec3f direction)
{
    if (!mesh) return -1;
    mesh->computeFaceNormals();
    const int face = pickFace(*mesh, origin, direction);
    if (face < 0) return -1;
    recordPick(*mesh, face);
    growPickRegion(*mesh, face, kPickRegionSize);
    DisplayMode = DisplayMode::PickRegion;
    refreshView();
    return face;
}

} // namespace polyfold
