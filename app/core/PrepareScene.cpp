// The data half of the scene: counts for the view and, after a change of the
// mesh, the rebuild of what the current mode shows.
#include "analysis/EdgeCurvature.h"
#include "app/core/CPolyfoldDoc.h"
#include "app/core/SceneTable.h"
#include "curvature/Curvature.h"

namespace polyfold {

void CPolyfoldDoc::prepareScene()
{
    if (!mesh) {
        if (firstView) firstView->setShownCounts(0, 0);
        return;
    }
    if (firstView) firstView->setShownCounts(mesh->countUsedVertices(), mesh->countLiveFaces());
    const auto row = sceneRecompute(DisplayMode);
    if (recomputeFlag && row) {
        if (row->steps & VertexNormalsStep) mesh->computeVertexNormals();
        if (row->steps & FaceNormalsStep) mesh->computeFaceNormals();
        if (row->steps & CurvatureStep) computeCurvature(*mesh);
        if (row->steps & EdgeCurvatureStep) computeEdgeCurvature(*mesh);
        if (row->histogram) showHistogram(vertexField(*mesh, *row->histogram));
        if (row->edgeHistogram) showHistogram(edgeCurvatureValues(*mesh));
    }
    recomputeFlag = 0;
}

} // namespace polyfold
