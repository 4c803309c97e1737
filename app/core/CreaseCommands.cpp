// "Face Angle": creases from the angles between neighbouring faces, found
// on the mesh as it is or on an adaptively smoothed copy of its positions.
#include "app/core/CPolyfoldDoc.h"
#include "app/core/MenuTree.h"
#include "mesh/FaceAndVertexNormals.h"

#include <cmath>

namespace polyfold {

void CPolyfoldDoc::detectCreases()
{
    if (!mesh) return;
    if (angleDialog.threshold == 0) {
        const double degreesToRadians = 0.017453292519943278;
        decimator->detectCreasesByAngle(static_cast<float>(-std::cos(angleDialog.constantAngle * degreesToRadians)));
    } else {
        ridgeDetector.detectCreasesByHistogram(angleDialog.hi * 0.01f, angleDialog.low * 0.01f);
    }
}

// With pre-smoothing the creases are found on the smoothed surface and then
// drawn on the positions from before it; the smoothing's undo copy holds
// those same positions.
void CPolyfoldDoc::onFaceAngle()
{
    if (!mesh || !showDialog(angleDialog)) return;
    Vec3fArray keptPositions;
    if (angleDialog.preSmoothing) {
        keptPositions = mesh->vertices;
        DisplayMode = DisplayMode::LineGraphs;
        runNested(CommandId::ShapeAdaptive);
    }
    // Both rules read the face normals: they must describe the positions now.
    computeFaceAndVertexNormals(*mesh);
    detectCreases();
    if (!keptPositions.empty() && keptPositions.size() == mesh->vertices.size()) {
        mesh->vertices = std::move(keptPositions);
        computeFaceAndVertexNormals(*mesh);
    }
    DisplayMode = DisplayMode::LineGraphs;
    refreshView();
}

} // namespace polyfold
