// The document: one mesh, its single undo copy, the processing objects, the
// parameter records and the display state. Every menu command of a mesh
// window is one of its operations; it talks to the outside only through the
// interfaces in Interfaces.h.
#pragma once

#include "analysis/ErrorMeter.h"
#include "app/core/BatchedRun.h"
#include "app/core/CommandRows.h"
#include "app/core/DisplayMode.h"
#include "app/core/Interfaces.h"
#include "app/core/ParameterRecords.h"
#include "features/RidgeDetector.h"
#include "io/MeshFileIO.h"
#include "mesh/TriangleMesh.h"
#include "simplify/Decimator.h"
#include "smoothing/Smoother.h"
#include "subdivision/Subdivider.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace polyfold {

class CPolyfoldDoc {
public:
    CPolyfoldDoc();
    virtual ~CPolyfoldDoc();
    CPolyfoldDoc(const CPolyfoldDoc&) = delete;
    CPolyfoldDoc& operator=(const CPolyfoldDoc&) = delete;

    // ---- the outside world (not owned; any may be null) ----
    void setDialogPresenter(DialogPresenter* presenter) { dialogPresenter = presenter; }
    void setFirstView(ViewPort* view) { firstView = view; }
    void setProgressSink(ProgressSink* sink) { progressDialog = sink; }
    void setFileChooser(FileChooser* chooser) { fileChooser = chooser; }
    void setHistogramSink(HistogramSink* sink) { graphWindow = sink; }
    void setHost(DocumentHost* documentHost) { host = documentHost; }
    // The view the commands draw into and light.
    ViewPort* firstViewPort() const { return firstView; }

    // ---- state ----
    // The mesh, absent until the first Open; commands are its only editors.
    const TriangleMesh* currentMesh() const { return mesh.get(); }
    // The geometry before the last edit, while "Undo" can bring it back.
    const TriangleMesh* undoCopy() const { return undoMesh.get(); }
    polyfold::DisplayMode displayMode() const { return DisplayMode; }
    // Shows `mode` from the next redraw on, its data steps run afresh.
    void setDisplayMode(polyfold::DisplayMode mode)
    {
        DisplayMode = mode;
        recomputeFlag = 1;
    }
    // The next redraw runs the current mode's data steps afresh.
    void markSceneChanged() { recomputeFlag = 1; }
    bool sceneNeedsRecompute() const { return recomputeFlag != 0; }
    // The document's parameter record of type Record (every record type is
    // held once), as a dialog or a script edits it.
    template <typename Record>
    Record& parameters()
    {
        return *static_cast<Record*>(recordOfTable(tableOf<Record>()));
    }
    template <typename Record>
    const Record& parameters() const
    {
        return const_cast<CPolyfoldDoc*>(this)->parameters<Record>();
    }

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
    // Every parameter record of the document: those of the commands in menu
    // order, then the progress window's.
    std::vector<BoundRecord> records();
    // Every command of a document window's menus, in menu order.
    static std::span<const CommandRow> commandRows();

    // Loads a file into a new mesh that replaces the current one on success;
    // on failure everything is left as it was and the error is thrown. Data
    // the reader ignored are reported to the warning sink.
    void openFile(const std::string& path);
    // Makes a mesh read elsewhere (normalised, connectivity built) the
    // current one, as Open does after reading.
    void adoptMesh(std::unique_ptr<TriangleMesh> fresh);
    // Makes this document's mesh, undo copy, errors with their ideal, crease
    // graph and display state copies of `other`'s (the records are the
    // caller's to copy); its links to the outside world stay its own.
    void copyStateFrom(const CPolyfoldDoc& other);
    // Writes the mesh in file coordinates; returns the path written (see
    // MeshFileIO::resolveSavePath: an extension-less new or regular file
    // gets ".ply2"). Throws on failure, leaving the
    // mesh's coordinates as they were.
    std::string saveFile(const std::string& path);

    // The errors last measured against the mesh as opened.
    const ErrorMeter& errors() const { return errorMeter_; }
    // The crease graph of the last "Face Angle" by the angle rule.
    const std::vector<PairList>& creaseGraph() const { return decimator_->creaseGraph; }
    // The mesh each processing object works on (all the current one).
    const TriangleMesh* smoothedMesh() const { return smoother_->mesh; }
    const TriangleMesh* decimatedMesh() const { return decimator_->mesh; }

    // True when a command changed the geometry since the last open or save.
    bool isModified() const { return modified_; }

    // Every command that moves vertices or changes faces calls this: the
    // geometry gets a new stamp, the derived data of the old one are released
    // (all but `kept`, which the command made for the result it shows) and
    // the document is modified.
    void geometryEdited(std::initializer_list<Attribute> kept = {});

    // The one batched loop of the smoothing-like commands; `step(count)` runs
    // count iterations. Throws RunCancelled when the progress window asks to
    // stop, and passes on the step's errors, hiding the progress window.
    void runBatched(const BatchedRunOptions& options, const std::function<void(int)>& step);

    // A double-click's ray in model coordinates: the face it hits becomes the
    // picked face with its region around it (display mode 30). Returns the
    // face, or -1 when there is no mesh or the ray misses, changing nothing.
    int pick(Vec3f origin, Vec3f direction);

    void refreshView();
    void showStatus(const std::string& message);
    // The histogram window shows `mode`'s values in the ramp of its surface:
    // grey when that surface follows the "Gray-Scale" option and it is on.
    void showModeHistogram(polyfold::DisplayMode mode);
    // Everything the first view draws: the scene's data steps, then the
    // current mode's drawing (with the view's GL context current).
    void DrawScene();
    // The data steps alone: the shown counts, and when recomputeFlag is set
    // the current mode's recompute steps and histogram; clears the flag.
    void prepareScene();

private:
    // The record a command's row names: `Member` of the document.
    template <auto Member>
    static BoundRecord record(CPolyfoldDoc& doc)
    {
        return doc.bind(doc.*Member);
    }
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
    // Runs another command's operation inside this one (a nested dialog and
    // all); its errors end the outer command.
    void runNested(int id);
    // `grayScale`: the bins in the grey ramp, as the surface shows the field.
    void showHistogram(std::vector<double> values, bool grayScale);

    void attachMesh();
    // Makes `replacement` the mesh: connectivity, attach step, normals.
    void installRebuiltMesh(std::unique_ptr<TriangleMesh> replacement);
    void makeUndoCopy();
    void restoreAfterFailure();
    // After a failed command: frees every derived attribute it made on the
    // mesh it leaves (partial results and the memory they hold); `before`
    // are that mesh's stamps when the command started.
    void releaseAttributesMadeSince(const TriangleMesh* meshBefore, const TriangleMesh::AttributeStamps& before);
    // Throws when the mesh holds a coordinate a save could not write.
    void refuseUnwritableResult(int id) const;
    void curvatureOnDemand();
    // Runs `detect` on the surface the nested smoothing command `smoothing`
    // leaves (none: on the mesh as it is), then puts the positions from before
    // it back: `results` describe the smoothed surface and are shown on the
    // restored one; everything else derived from it is stale.
    void detectOnSmoothed(std::optional<int> smoothing, std::initializer_list<Attribute> results,
                          const std::function<void()>& detect);
    void showCurvature(polyfold::DisplayMode mode);
    void setViewLighting(LightingMode mode);
    // Crease detection with the angleDialog's rule and values.
    void detectCreases();
    // "Local Max"'s ridge-edge smoothing: the line graphs faired in place.
    void fairRidgeLines(int iterations);
    void showStrokes(polyfold::DisplayMode mode);
    // The record `table` describes, one of records().
    void* recordOfTable(const RecordTable& table);

    void onFileOpen();
    void onFileSave();
    void onUndo();
    void onShape();
    void onShapeAdaptive();
    void onCurvatureTensorSmoothing();
    void onNoise();
    void onSubdivision();
    void onSimplification();
    void onEnhancement();
    void onFlatShading();
    void onSmoothShading();
    void onWireFrame();
    // The curvature modes: the mode the running command sets (its row in
    // displayModeOfCommand), after the curvature on demand.
    void onCurvatureMode();
    void onEdgeCurvature();
    void onStrokeMax();
    void onStrokeMin();
    void onSilhouette();
    void onPoints();
    void onNonManifoldPoints();
    void onEdgeNotYet();
    void onLightingRgb();
    void onLightingRed();
    void onLightingGreen();
    void onLightingBlue();
    void onVisualizationOption();
    void onViewDirection();
    void onFaceAngle();
    void onShowVertexError();
    void onShowFaceError();
    void onLocalMax();

    friend struct AttributeStorage;  // the attribute rows release what they name

    // The outside world (not owned; any may be null).
    DialogPresenter* dialogPresenter = nullptr;
    ViewPort* firstView = nullptr;
    ProgressSink* progressDialog = nullptr;
    FileChooser* fileChooser = nullptr;
    HistogramSink* graphWindow = nullptr;
    DocumentHost* host = nullptr;

    std::unique_ptr<TriangleMesh> mesh;      // absent until the first Open
    std::unique_ptr<TriangleMesh> undoMesh;  // geometry only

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

    polyfold::DisplayMode DisplayMode = polyfold::DisplayMode::None;
    unsigned char recomputeFlag = 0;

    // The processing objects, attached to the current mesh.
    MeshFileIO fileIO_;
    std::unique_ptr<Smoother> smoother_;
    std::unique_ptr<Decimator> decimator_;
    std::unique_ptr<Subdivider> subdivider_;
    ErrorMeter errorMeter_;  // its ideal is the mesh as last opened
    RidgeDetector ridgeDetector_;

    bool editInProgress_ = false;  // an undo copy of this command's start exists
    int runningCommand_ = 0;
    bool modified_ = false;
    // The counts the view shows, counted once per change stamp of the mesh
    // rather than on every frame.
    struct ShownCounts {
        std::uint64_t stamp = 0;
        int vertices = 0;
        int faces = 0;
    };
    ShownCounts shownCounts_;
};

} // namespace polyfold
