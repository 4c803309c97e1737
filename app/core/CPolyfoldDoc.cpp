/*
 * Runs a mesh window's commands by id and keeps the mesh, its single undo copy and the objects
 * working on it in step. runCommand looks up the command's row, calls its operation and turns an
 * exception into a message. An operation that is to be put back on failure has to call
 * makeUndoCopy before it edits, because that sets editInProgress_, which restoreAfterFailure
 * tests. Code that replaces the mesh must call attachMesh afterwards, since the processing objects
 * keep plain pointers to it. Setting recomputeFlag before refreshView makes the redraw run the
 * mode's data steps afresh.
 */
#include "app/core/CPolyfoldDoc.h"

#include "app/core/AttributeTable.h"
#include "app/core/DisplayModeTable.h"
#include "app/core/MenuTree.h"
#include "app/core/RecordTable.h"
#include "mesh/FaceAndVertexNormals.h"
#include "mesh/FileCoordinates.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <new>

namespace polyfold {

CPolyfoldDoc::CPolyfoldDoc()
    : smoother_(std::make_unique<Smoother>()),
      decimator_(std::make_unique<Decimator>()),
      subdivider_(std::make_unique<Subdivider>())
{
}

// Processing objects first, the mesh last.
CPolyfoldDoc::~CPolyfoldDoc()
{
    // These objects were handed plain pointers to the mesh by attachMesh, so they must not outlive
    // it.
    smoother_.reset();
    decimator_.reset();
    subdivider_.reset();
    undoMesh.reset();
    mesh.reset();
}

namespace {

// The row of a command the document runs; null for any other id.
const CommandRow* operationRow(int id)
{
    const CommandRow* row = commandRow(id);
    return row && row->run ? row : nullptr;
}

} // namespace

bool CPolyfoldDoc::hasCommand(int id) const { return operationRow(id) != nullptr; }

bool CPolyfoldDoc::runCommand(int id)
{
    const CommandRow* row = operationRow(id);
    if (!row) return false;
    editInProgress_ = false;
    runningCommand_ = id;
    const TriangleMesh* meshBefore = mesh.get();
    // Taken by value, so that later computations on the mesh cannot alter the stamps the failure
    // paths compare against.
    const TriangleMesh::AttributeStamps stampsBefore = mesh ? mesh->attributeStamps() : TriangleMesh::AttributeStamps{};
    const auto releaseMade = [&] { releaseAttributesMadeSince(meshBefore, stampsBefore); };
    try {
        (this->*(row->run))();
        // Only a command that made an undo copy is checked. The exception is thrown inside this
        // try, so the std::exception handler below restores the mesh and shows the message.
        if (editInProgress_) refuseUnwritableResult(id);
    } catch (const RunCancelled&) {
        const bool restored = editInProgress_;
        releaseMade();
        restoreAfterFailure();
        showStatus(restored ? "Cancelled: the mesh is as it was before the command"
                            : "Cancelled");
    } catch (const std::bad_alloc&) {
        // The command's own memory is released by now, which usually leaves
        // enough to put the mesh back.
        const std::string command = "out of memory in \"" + menuPathOf(id).value_or("the command") + "\": ";
        // Done before the restore for two reasons: it frees memory the copy may need, and it is
        // the whole cleanup when the command made no undo copy and restoreAfterFailure returns at
        // once.
        releaseMade();
        try {
            restoreAfterFailure();
            showError(command + "the command was abandoned and the mesh kept as it was before it");
        } catch (const std::bad_alloc&) {
            showError(command + "the command was abandoned; the mesh could not be put back (undo may)");
        }
    } catch (const std::exception& error) {
        releaseMade();
        restoreAfterFailure();
        showError(error.what());
    }
    // Whatever the command changed, the arrays drawn from the mesh are rebuilt.
    if (mesh) mesh->markChanged();
    editInProgress_ = false;
    return true;
}

// A result that a save could not write (a coordinate not finite, or beyond
// the float range in file units) is an error, so the command is undone.
void CPolyfoldDoc::refuseUnwritableResult(int id) const
{
    if (!mesh) return;
    const std::optional<UnwritableCoordinate> bad = firstUnwritableCoordinate(*mesh);
    if (!bad) return;
    char value[40];
    std::snprintf(value, sizeof value, "%g", bad->value);
    const bool working = !std::isfinite(bad->value);
    // For example, 1e39 on axis 1 of vertex 12 reads "vertex 12 got y = 1e+39 in file units,
    // beyond the float range (3.4e+38)".
    throw std::runtime_error("\"" + menuPathOf(id).value_or("the command") + "\" overflowed: vertex " +
                             std::to_string(bad->vertex) + " got " + "xyz"[bad->axis] + " = " + value +
                             (working ? " in working coordinates" : " in file units, beyond the float range (3.4e+38)") +
                             "; the command was undone");
}

// Calls the operation without a try block or a new edit state: exceptions reach the outer
// runCommand, and an undo copy made here counts as the outer command's. runningCommand_ changes
// for the duration because operations shared by several ids read it.
void CPolyfoldDoc::runNested(int id)
{
    const CommandRow* row = operationRow(id);
    if (!row) return;
    const int outer = runningCommand_;
    runningCommand_ = id;
    (this->*(row->run))();
    runningCommand_ = outer;
}

std::optional<BoundRecord> CPolyfoldDoc::recordOf(int id)
{
    const CommandRow* row = operationRow(id);
    if (!row || !row->record) return std::nullopt;
    return row->record(*this);
}

std::vector<BoundRecord> CPolyfoldDoc::records()
{
    std::vector<BoundRecord> out;
    for (const CommandRow& row : commandRows()) {
        if (!row.record) continue;
        const BoundRecord r = row.record(*this);
        // Records are told apart by address: both stroke commands bind seedDialog, which is listed
        // once, at the first of them.
        if (std::none_of(out.begin(), out.end(), [&](const BoundRecord& o) { return o.record == r.record; }))
            out.push_back(r);
    }
    // No command row names the progress record, so it has to be added by hand.
    out.push_back(bind(progressRecord));
    return out;
}

void* CPolyfoldDoc::recordOfTable(const RecordTable& table)
{
    for (const BoundRecord& r : records())
        if (r.table == &table) return r.record;
    throw std::logic_error("the document holds no record of this type");
}

void CPolyfoldDoc::showError(const std::string& message)
{
    if (dialogPresenter) dialogPresenter->showError(message);
}

void CPolyfoldDoc::showStatus(const std::string& message)
{
    if (dialogPresenter) dialogPresenter->showStatus(message);
}

// The order matters: the geometry gets its new stamp first, then stale data are released, and the
// kept attributes are marked last so that they count as computed for the new geometry. An
// attribute row without a freshness entry can't be kept and is released whenever it has a release
// function.
void CPolyfoldDoc::geometryEdited(std::initializer_list<Attribute> kept)
{
    modified_ = true;
    if (!mesh) return;
    const auto isKept = [&](const std::optional<Attribute>& a) {
        return a && std::find(kept.begin(), kept.end(), *a) != kept.end();
    };
    mesh->geometryChanged();
    for (const AttributeRow& row : attributeTable())
        if (row.release && !isKept(row.freshness)) row.release(*this);
    for (Attribute a : kept) mesh->markComputed(a);
}

void CPolyfoldDoc::releaseAttributesMadeSince(const TriangleMesh* meshBefore,
                                              const TriangleMesh::AttributeStamps& before)
{
    if (!mesh || mesh.get() != meshBefore) return;  // a new mesh holds nothing of the command
    const TriangleMesh::AttributeStamps& now = mesh->attributeStamps();
    for (const AttributeRow& row : attributeTable()) {
        // Without a freshness entry there is no stamp to show whether the command made the data,
        // so such rows are left alone.
        if (!row.release || !row.freshness) continue;
        const auto at = static_cast<std::size_t>(*row.freshness);
        if (now[at] == before[at]) continue;
        row.release(*this);
        mesh->forget(*row.freshness);
    }
}

// The saved positions are put back by index, so the nested smoothing must keep the vertex count
// and order. With no smoothing, detect works on the mesh directly and nothing is saved or released
// here.
void CPolyfoldDoc::detectOnSmoothed(std::optional<int> smoothing, std::initializer_list<Attribute> results,
                                    const std::function<void()>& detect)
{
    if (!smoothing) return detect();
    Vec3fArray kept = mesh->vertices;
    runNested(*smoothing);
    detect();
    mesh->vertices = std::move(kept);
    geometryEdited(results);
    // Normals come last because they must follow the restored positions, not the smoothed ones.
    computeFaceAndVertexNormals(*mesh);
}

void CPolyfoldDoc::showModeHistogram(polyfold::DisplayMode mode)
{
    const DisplayModeRow* row = displayModeRow(mode);
    if (!row || !row->histogram || !mesh) return;
    // Grey needs both the mode's row to allow it and the option to be on.
    showHistogram(row->histogram(*this), row->histogramFollowsGrayScale && visualizationDialog.grayScale != 0);
}

void CPolyfoldDoc::showHistogram(std::vector<double> values, bool grayScale)
{
    if (graphWindow) graphWindow->showHistogram(std::move(values), grayScale);
}

void CPolyfoldDoc::refreshView()
{
    if (firstView) firstView->redrawNow();
}

void CPolyfoldDoc::attachMesh()
{
    smoother_->setMesh(mesh.get());
    ridgeDetector_.setMesh(mesh.get());
    subdivider_->setMesh(mesh.get());
    decimator_->setMesh(mesh.get());
    errorMeter_.setMesh(mesh.get());
}

// Needs a mesh, and drops the previous undo copy, so there is one level of undo. The flag is set
// after the copy succeeds: if a command's first copy throws, no restore is tried from a partial
// one.
void CPolyfoldDoc::makeUndoCopy()
{
    undoMesh = std::make_unique<TriangleMesh>();
    undoMesh->copyGeometryFrom(*mesh);
    editInProgress_ = true;
}

// The assignment destroys the old mesh, so nothing may use the processing objects until attachMesh
// has run. Connectivity is rebuilt because an undo copy carries geometry only.
void CPolyfoldDoc::installRebuiltMesh(std::unique_ptr<TriangleMesh> replacement)
{
    mesh = std::move(replacement);
    mesh->buildConnectivity();
    mesh->buildFaceNeighbours();
    attachMesh();
    computeFaceAndVertexNormals(*mesh);
}

// Puts back the geometry the failed command started from: its undo copy.
void CPolyfoldDoc::restoreAfterFailure()
{
    if (!editInProgress_ || !undoMesh || !mesh) return;
    auto restored = std::make_unique<TriangleMesh>();
    // Copied rather than moved: should memory run out here, the undo copy is still there for
    // "Undo".
    restored->copyGeometryFrom(*undoMesh);
    installRebuiltMesh(std::move(restored));
    geometryEdited();
    recomputeFlag = 1;
    refreshView();
}

void CPolyfoldDoc::openFile(const std::string& path)
{
    auto fresh = std::make_unique<TriangleMesh>();
    fileIO_.setFile(path);
    // Reading fills a separate mesh, so an exception here leaves the current one in place.
    const std::vector<std::string> warnings = fileIO_.read(*fresh);
    adoptMesh(std::move(fresh));
    if (host) host->documentFileChanged(path);
    for (const std::string& w : warnings) showStatus(w);
}

void CPolyfoldDoc::adoptMesh(std::unique_ptr<TriangleMesh> fresh)
{
    // A new decimator also drops the crease graph, which described the previous mesh.
    decimator_ = std::make_unique<Decimator>();
    mesh = std::move(fresh);
    attachMesh();
    errorMeter_.setIdealMesh(mesh.get());
    // Against the mesh as opened the errors are zero.
    mesh->markComputed(Attribute::VertexErrors);
    mesh->markComputed(Attribute::FaceErrors);
    computeFaceAndVertexNormals(*mesh);
    modified_ = false;
    // The member DisplayMode hides the enum of the same name, but a name before "::" is looked up
    // among types and namespaces only, so the right side still means the enum.
    DisplayMode = DisplayMode::FlatShading;
    recomputeFlag = 1;
    refreshView();
}

void CPolyfoldDoc::copyStateFrom(const CPolyfoldDoc& other)
{
    mesh = other.mesh ? std::make_unique<TriangleMesh>(*other.mesh) : nullptr;
    undoMesh = other.undoMesh ? std::make_unique<TriangleMesh>(*other.undoMesh) : nullptr;
    decimator_ = std::make_unique<Decimator>();
    decimator_->creaseGraph = other.decimator_->creaseGraph;
    errorMeter_ = other.errorMeter_;
    // Runs after the errorMeter_ assignment, so that the meter ends up on this document's mesh and
    // not on the other's.
    attachMesh();
    DisplayMode = other.DisplayMode;
    recomputeFlag = other.recomputeFlag;
    modified_ = other.modified_;
}

std::string CPolyfoldDoc::saveFile(const std::string& path)
{
    // The file coordinates are computed beside the mesh: a save leaves the
    // document as it was.
    const std::string target = MeshFileIO::resolveSavePath(path).string();
    fileIO_.setFile(target, MeshFileIO::saveExtensionOf(target));
    fileIO_.write(*mesh, fileCoordinates(*mesh));
    // Reached only when the write did not throw, so a failed save keeps the document marked as
    // modified.
    modified_ = false;
    if (host) host->documentFileChanged(target);
    return target;
}

void CPolyfoldDoc::onFileOpen()
{
    if (!fileChooser) return;
    const auto name = fileChooser->openFileName("All files(*.*)|*.*||");
    if (!name) return;
    openFile(*name);
}

void CPolyfoldDoc::onFileSave()
{
    if (!mesh || !fileChooser) return;
    const auto name = fileChooser->saveFileName();
    if (!name) return;
    saveFile(*name);
}

void CPolyfoldDoc::onUndo()
{
    if (!undoMesh) return;
    // The move leaves undoMesh null, so a second undo in a row does nothing.
    installRebuiltMesh(std::move(undoMesh));
    geometryEdited();
    recomputeFlag = 1;
    if (DisplayMode == DisplayMode::LineGraphs) DisplayMode = DisplayMode::FlatShading;
    refreshView();
}

} // namespace polyfold
