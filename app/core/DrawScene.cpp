// The picture half of the scene: the current mode's drawing operation. A
// mode whose data are absent, or sized for another mesh, draws flat shading
// instead of reading them.
#include "app/core/CPolyfoldDoc.h"
#include "app/core/DisplayModeTable.h"
#include "render/SurfaceDrawing.h"

namespace polyfold {

void CPolyfoldDoc::DrawScene()
{
    prepareScene();
    if (!mesh) return;
    const DisplayModeRow* row = displayModeRow(DisplayMode);
    if (!row) return;
    // Normals the geometry's stamp still vouches for are not made again.
    if (hasStep(row->frameSteps, RecomputeStep::FaceNormals) && !mesh->isCurrent(Attribute::FaceNormals))
        mesh->computeFaceNormals();
    if (hasStep(row->frameSteps, RecomputeStep::VertexNormals) && !mesh->isCurrent(Attribute::VertexNormals))
        mesh->computeVertexNormals();
    const ViewCamera defaultCamera;
    const SceneInputs inputs{*mesh, *this, firstView ? firstView->camera() : defaultCamera,
                             visualizationDialog.grayScale != 0};
    if (row->draw(inputs)) return;
    if (mesh->faceNormals.size() != static_cast<std::size_t>(mesh->faceCount)) mesh->computeFaceNormals();
    drawFlatShaded(*mesh);
}

} // namespace polyfold
