// The document's command table: one entry per menu command with an
// operation, naming its handler and the parameter record it shows first.
#include "app/core/CPolyfoldDoc.h"
#include "app/core/MenuTree.h"

namespace polyfold {

// The map is a function-local static, built on the first call and shared by every document; it can
// be shared because the entries hold member pointers, which are bound to a document when a handler
// is run. The handlers themselves return early when there is no mesh or the dialog is declined.
const std::map<int, CPolyfoldDoc::Command>& CPolyfoldDoc::commandTable()
{
    using namespace CommandId;
    using D = CPolyfoldDoc;
    // Keys must be unique: std::map keeps the first of two equal ids and silently drops the
    // second. The eleven entries with onCurvatureMode share one handler, which turns
    // runningCommand_ into a mode through displayModeOfCommand, so that id has to be set before
    // the handler runs. EdgeCurvature has its own handler because it needs face normals and not
    // the vertex curvature.
    static const std::map<int, Command> table = {
        {FileOpen, {&D::onFileOpen}},
        {FileSave, {&D::onFileSave}},
        {FileSaveAs, {&D::onFileSave}},
        {Undo, {&D::onUndo}},
        {Shape, {&D::onShape, &D::smoothingRecord}},
        {ShapeAdaptive, {&D::onShapeAdaptive, &D::adaptiveSmoothingRecord}},
        {CurvatureTensorSmoothing, {&D::onCurvatureTensorSmoothing, &D::tensorSmoothRecord}},
        {Noise, {&D::onNoise, &D::noiseRecord}},
        {Subdivision, {&D::onSubdivision, &D::subdivisionRecord}},
        {Simplification, {&D::onSimplification, &D::decimationRecord}},
        {Enhancement, {&D::onEnhancement}},
        {LocalMax, {&D::onLocalMax, &D::ridgeRecord}},
        {FaceAngle, {&D::onFaceAngle, &D::angleRecord}},
        {FlatShading, {&D::onFlatShading}},
        {SmoothShading, {&D::onSmoothShading}},
        {WireFrame, {&D::onWireFrame}},
        {DirectionMax, {&D::onCurvatureMode}},
        {DirectionMin, {&D::onCurvatureMode}},
        {CurvatureMax, {&D::onCurvatureMode}},
        {CurvatureMin, {&D::onCurvatureMode}},
        {CurvatureMean, {&D::onCurvatureMode}},
        {CurvatureGauss, {&D::onCurvatureMode}},
        {CurvatureTotal, {&D::onCurvatureMode}},
        {CurvatureShapeIndex, {&D::onCurvatureMode}},
        {CurvatureCurvedness, {&D::onCurvatureMode}},
        {TensorMax, {&D::onCurvatureMode}},
        {TensorMin, {&D::onCurvatureMode}},
        {EdgeCurvature, {&D::onEdgeCurvature}},
        {StrokeMax, {&D::onStrokeMax, &D::seedRecord}},
        {StrokeMin, {&D::onStrokeMin, &D::seedRecord}},
        {Silhouette, {&D::onSilhouette}},
        {Points, {&D::onPoints}},
        {NonManifoldPoints, {&D::onNonManifoldPoints}},
        {EdgeNotYet, {&D::onEdgeNotYet}},
        {LightingRgb, {&D::onLightingRgb}},
        {LightingRed, {&D::onLightingRed}},
        {LightingGreen, {&D::onLightingGreen}},
        {LightingBlue, {&D::onLightingBlue}},
        {VisualizationOption, {&D::onVisualizationOption, &D::visualizationRecord}},
        {ViewDirection, {&D::onViewDirection, &D::viewAngleRecord}},
        {ShowVertexError, {&D::onShowVertexError}},
        {ShowFaceError, {&D::onShowFaceError}},
    };
    // Returning a reference is sound because the static map outlives the call.
    return table;
}

} // namespace polyfold
