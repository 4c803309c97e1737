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
    if (angleDialog.threshold == CreaseThreshold::ConstantAngle) {
        const double degreesToRadians = 0.017453292519943278;
        decimator_->detectCreasesByAngle(static_cast<float>(-std::cos(angleDialog.constantAngle * degreesToRadians)));
    } else {
        ridgeDetector_.detectCreasesByHistogram(angleDialog.hi * 0.01f, angleDialog.low * 0.01f);
    }
}

// With pre-smoothing the creases are found on the smoothed surface and then
// drawn on the positions from before it; the smoothing's undo copy holds
// those same positions.
void CPolyfoldDoc::onFaceAngle()
{
    if (!mesh || !showDialog(angleDialog)) return;
    std::optional<int> preSmoothing;
    if (angleDialog.preSmoothing) {
        preSmoothing = CommandId::ShapeAdaptive;
        DisplayMode = DisplayMode::LineGraphs;
    }
    detectOnSmoothed(preSmoothing, {Attribute::FeatureLines, Attribute::CreaseLines}, [&] {
        // Both rules read the face normals: they must describe the positions now.
        computeFaceAndVertexNormals(*mesh);
        detectCreases();
    });
    DisplayMode = DisplayMode::LineGraphs;
    refreshView();
}

} // namespace polyfold
