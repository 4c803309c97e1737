// The document: one mesh, its single undo copy, the processing objects, the
// parameter records and the display state. Every menu command of a mesh
// window is one of its operations; it talks to the outside only through the
// interfaces in Interfaces.h.
#pragma once

#include "app/core/Interfaces.h"
#include "app/core/ParameterRecords.h"
#include "io/MeshFileIO.h"
#include "mesh/TriangleMesh.h"
#include "simplify/Decimator.h"
#include "smoothing/Smoother.h"
#include "subdivision/Subdivider.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace polyfold {

// A parameter record together with its control table.
struct BoundRecord {
    const RecordTable* table = nullptr;
    void* record = nullptr;
};

class CPolyfoldDoc {
public:
    CPolyfoldDoc();
    virtual ~CPolyfoldDoc();
    CPolyfoldDoc(const CPolyfoldDoc&) = delete;
    CPolyfoldDoc& operator=(const CPolyfoldDoc&) = delete;

    // ---- the outside world (not owned; any may be null) ----
    DialogPresenter* dialogPresenter = nullptr;
    ViewPort* firstView = nullptr;
    ProgressSink* progressDialog = nullptr;
    FileChooser* fileChooser = nullptr;
    HistogramSink* graphWindow = nullptr;
    DocumentHost* host = nullptr;
    WarningSink* warningSink = nullptr;

    // ---- owned state ----
    std::unique_ptr<TriangleMesh> mesh;      // absent until the first Open
    std::unique_ptr<TriangleMesh> undoMesh;  // geometry only
    MeshFileIO fileIO;
    std::unique_ptr<Smoother> smoother;
    std::unique_ptr<Decimator> decimator;
    std::unique_ptr<Subdivider> subdivider;

    SmoothingDialog smoothingDialog;
    RidgeDialog ridgeDialog;
    VisualizationDialog visualizationDialog;
    NoiseDialog noiseDialog;
    AdaptiveSmoothingDialog adaptiveSmoothingDialog;
    ProgressDialog progressRecord;
    AngleDialog angleDialog;
    TensorSmoothDialog tensorSmoothDialog;
    DecimationDialog decimationDialog;
    ViewAngleDialog viewAngleDialog;
    SubdivisionDialog subdivisionDialog;
    SeedDialog seedDialog;

    int DisplayMode = 0;
    unsigned char recomputeFlag = 0;

    // ---- commands ----
    // True when the command id has an operation (its menu entry is enabled).
    bool hasCommand(int id) const;
    // Runs the command; false when it has no operation. Errors raised inside
    // a command end that command: the mesh is put back as it was before it
    // and the message goes to the dialog presenter (running out of memory
    // names the command and says that the mesh was kept).
    bool runCommand(int id);
    // The parameter record a command shows first, if any.
    std::optional<BoundRecord> recordOf(int id);
    // Every parameter record of the document, in declaration order.
    std::vector<BoundRecord> records();

    // Loads a file into a new mesh that replaces the current one on success;
    // on failure everything is left as it was and the error is thrown. Data
    // the reader ignored are reported to the warning sink.
    void openFile(const std::string& path);
    // Writes the mesh in file coordinates; returns the path written (an
    // extension-less name gets ".ply2"). Throws on failure, leaving the
    // mesh's coordinates as they were.
    std::string saveFile(const std::string& path);

    void refreshView();
    // Everything the first view draws: the scene's data steps, then the
    // current mode's drawing (with the view's GL context current).
    void DrawScene();
    // The data steps alone: the shown counts, and when recomputeFlag is set
    // the current mode's recompute steps and histogram; clears the flag.
    void prepareScene();

private:
    using Handler = void (CPolyfoldDoc::*)();
    struct Command {
        Handler run;
        BoundRecord (CPolyfoldDoc::*record)() = nullptr;
    };
    static const std::map<int, Command>& commandTable();

    template <typename Record>
    BoundRecord bind(Record& record)
    {
        return {&tableOf<Record>(), &record};
    }
    template <typename Record>
    bool showDialog(Record& record)
    {
        return dialogPresenter && dialogPresenter->showModal(tableOf<Record>(), &record);
    }
    void showError(const std::string& message);
    void showWarning(const std::string& message);
    void showHistogram(std::vector<double> values);

    void attachMesh();
    // Makes `replacement` the mesh: connectivity, attach step, normals.
    void installRebuiltMesh(std::unique_ptr<TriangleMesh> replacement);
    void makeUndoCopy();
    void restoreAfterFailure();
    void curvatureOnDemand();
    void showCurvature(int mode);
    void setViewLighting(int mode);

    void onFileOpen();
    void onFileSave();
    void onUndo();
    void onShape();
    void onNoise();
    void onSubdivision();
    void onSimplification();
    void onEnhancement();
    void onFlatShading();
    void onSmoothShading();
    void onWireFrame();
    void onDirectionMax();
    void onDirectionMin();
    void onCurvatureMax();
    void onCurvatureMin();
    void onCurvatureMean();
    void onCurvatureGauss();
    void onCurvatureTotal();
    void onTensorMax();
    void onTensorMin();
    void onEdgeCurvature();
    void onPoints();
    void onNonManifoldPoints();
    void onEdgeNotYet();
    void onLightingRgb();
    void onLightingRed();
    void onLightingGreen();
    void onLightingBlue();
    void onVisualizationOption();
    void onViewDirection();

    BoundRecord smoothingRecord() { return bind(smoothingDialog); }
    BoundRecord noiseRecord() { return bind(noiseDialog); }
    BoundRecord subdivisionRecord() { return bind(subdivisionDialog); }
    BoundRecord decimationRecord() { return bind(decimationDialog); }
    BoundRecord visualizationRecord() { return bind(visualizationDialog); }
    BoundRecord viewAngleRecord() { return bind(viewAngleDialog); }

    bool editInProgress_ = false;  // an undo copy of this command's start exists
};

} // namespace polyfold
