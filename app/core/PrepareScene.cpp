// The data half of the scene: counts for the view and, after a change of the
// mesh, the rebuild of what the current mode shows.
#include "analysis/EdgeCurvature.h"
#include "app/core/CPolyfoldDoc.h"
#include "app/core/DisplayModeTable.h"
#include "curvature/Curvature.h"

namespace polyfold {

namespace {

const char* const kErrorsNotMeasured =
    "Errors not measured: the vertex or face count differs from the mesh as opened";

} // namespace

void CPolyfoldDoc::prepareScene()
{
    const auto measured = [&](Attribute errors, bool done) {
        if (done)
            mesh->markComputed(errors);
        else
            showStatus(kErrorsNotMeasured);
    };
    if (!mesh) {
        if (firstView) firstView->setShownCounts(0, 0);
        return;
    }
    if (firstView) {
        const std::uint64_t stamp = mesh->changeStamp.value();
        if (shownCounts_.stamp != stamp) shownCounts_ = {stamp, mesh->countUsedVertices(), mesh->countLiveFaces()};
        firstView->setShownCounts(shownCounts_.vertices, shownCounts_.faces);
    }
    const DisplayModeRow* row = displayModeRow(DisplayMode);
    if (recomputeFlag && row) {
        // Normals the geometry's stamp still vouches for (a refinement makes
        // both) are not made again.
        if (hasStep(row->steps, RecomputeStep::VertexNormals) && !mesh->isCurrent(Attribute::VertexNormals))
            mesh->computeVertexNormals();
        if (hasStep(row->steps, RecomputeStep::FaceNormals) && !mesh->isCurrent(Attribute::FaceNormals))
            mesh->computeFaceNormals();
        if (hasStep(row->steps, RecomputeStep::Curvature)) computeCurvature(*mesh);
        if (hasStep(row->steps, RecomputeStep::EdgeCurvature)) computeEdgeCurvature(*mesh);
        if (hasStep(row->steps, RecomputeStep::Creases)) detectCreases();
        if (hasStep(row->steps, RecomputeStep::VertexErrors)) measured(Attribute::VertexErrors, errorMeter_.measureVertexErrors());
        if (hasStep(row->steps, RecomputeStep::FaceErrors)) measured(Attribute::FaceErrors, errorMeter_.measureFaceErrors());
        if (row->histogram) showModeHistogram(DisplayMode);
    }
    recomputeFlag = 0;
}

} // namespace polyfold
