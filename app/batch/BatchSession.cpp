#include "app/batch/BatchSession.h"

#include "app/batch/MeshReport.h"
#include "app/core/MenuTree.h"
#include "app/core/PickReadout.h"
#include "render/CameraFit.h"
#include "io/FileAccess.h"
#include "render/PickRay.h"

#include <charconv>
#include <ostream>

namespace polyfold {

namespace {

// The count includes the command word itself, so "save PATH" asks for 2.
void requireArguments(const std::vector<std::string>& words, std::size_t count, const char* usage)
{
    if (words.size() != count) throw BatchError(std::string("usage: ") + usage);
}

// A whole number in 0 .. limit - 1, or -1.
int pixelCoordinate(const std::string& text, int limit)
{
    // from_chars stops at the first character that does not fit, so end must also reach the end of
    // the text: "12px" gives -1. With a limit of 800, 799 is accepted and 800 is not.
    int value = -1;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc{} && end == text.data() + text.size() && value >= 0 && value < limit ? value : -1;
}

} // namespace

FieldAssignments parseAssignments(const std::vector<std::string>& words, std::size_t first)
{
    FieldAssignments values;
    for (std::size_t i = first; i < words.size(); ++i) {
        // Splits at the first equals sign, so a value may be empty or contain further ones:
        // "a=b=c" gives a and "b=c". A word with an empty label, such as "=3", is refused.
        const std::size_t eq = words[i].find('=');
        if (eq == std::string::npos || eq == 0)
            throw BatchError("expected Label=value, found \"" + words[i] + "\"");
        values.emplace_back(words[i].substr(0, eq), words[i].substr(eq + 1));
    }
    return values;
}

BatchSession::BatchSession(std::ostream& output) : output_(output)
{
    // The document holds pointers to this session's members and the redraw callback captures this,
    // so a session has to stay at one address for its whole life.
    doc.dialogPresenter = &dialogs;
    doc.fileChooser = &files;
    doc.progressDialog = &progress;
    doc.graphWindow = &histogram;
    doc.firstView = &view;
    view.onRedraw = [this] { doc.prepareScene(); };
}

void BatchSession::execute(const std::vector<std::string>& words)
{
    // There must be at least one word: for an empty list, at throws std::out_of_range, which is
    // not a BatchError.
    const std::string& command = words.at(0);
    if (command == "open") return open(words);
    if (command == "save") return save(words);
    if (command == "undo") {
        requireArguments(words, 1, "undo");
        return run(CommandId::Undo);
    }
    if (command == "info") {
        requireArguments(words, 1, "info");
        output_ << infoJson(doc) << std::endl;
        return;
    }
    if (command == "export") return exportCommand(words);
    if (command == "set") return set(words);
    if (command == "render") return render(words);
    if (command == "histogram") return histogramCommand(words);
    if (command == "pick") return pick(words);
    // The desktop's "View/Fit view": turn back, centre and zoom the
    // offscreen view so the whole mesh fills it.
    if (command == "View/Fit view") {
        requireArguments(words, 1, "\"View/Fit view\"");
        if (!doc.mesh) throw BatchError("no mesh to fit the view to: open one first");
        return fitCameraToMesh(view.cameraState, *doc.mesh);
    }
    menuCommand(words);
}

void BatchSession::run(int commandId)
{
    // An error left over from an earlier command would otherwise be taken for this one's.
    dialogs.error.reset();
    doc.runCommand(commandId);
    // Pending values serve one command only. They are dropped before the error check, so a command
    // that reported an error does not pass them on to the next.
    dialogs.pendingTable = nullptr;
    dialogs.pendingValues.clear();
    if (dialogs.error) {
        const std::string message = *dialogs.error;
        dialogs.error.reset();
        throw BatchError(message);
    }
}

void BatchSession::open(const std::vector<std::string>& words)
{
    requireArguments(words, 2, "open PATH");
    files.nextOpen = words[1];
    run(CommandId::FileOpen);
}

void BatchSession::save(const std::vector<std::string>& words)
{
    requireArguments(words, 2, "save PATH");
    if (!doc.mesh) throw BatchError("no mesh to save: open one first");
    files.nextSave = words[1];
    run(CommandId::FileSaveAs);
}

void BatchSession::exportCommand(const std::vector<std::string>& words)
{
    requireArguments(words, 3, "export ATTRIBUTE PATH.csv");
    if (!doc.mesh) throw BatchError("no mesh to export from: open one first");
    std::string rows;
    // The rows are complete before the file is touched, so a failure here leaves an existing file
    // as it was.
    try {
        rows = exportAttribute(doc, words[1]);
    } catch (const std::runtime_error& e) {
        throw BatchError(e.what());
    }
    try {
        io::writeFileSafely(words[2], rows, {.kind = "CSV file"});
    } catch (const std::exception& e) {
        throw BatchError(e.what());
    }
}

// A double-click at pixel (X, Y) of the view as last rendered.
void BatchSession::pick(const std::vector<std::string>& words)
{
    requireArguments(words, 3, "pick X Y");
    if (!doc.mesh) throw BatchError("no mesh to pick on: open one first");
    const ViewPixel pixel{view.width, view.height, pixelCoordinate(words[1], view.width),
                          pixelCoordinate(words[2], view.height)};
    if (pixel.x < 0 || pixel.y < 0)
        throw BatchError("pick: expected a pixel inside the " + std::to_string(view.width) + "x" +
                         std::to_string(view.height) + " view (X 0 to " + std::to_string(view.width - 1) +
                         ", Y 0 to " + std::to_string(view.height - 1) + "), found " + words[1] + " " + words[2]);
    const PickRay ray = computePickRay(view.cameraState, pixel);
    // Read before doc.pick so that the read-out gets the mode that was in force before the pick.
    const DisplayMode modeBefore = doc.DisplayMode;
    const int face = doc.pick(ray.origin, ray.direction);
    // A miss is an answer, not a failure: the script goes on.
    if (face < 0) {
        dialogs.showStatus("pick: no face under pixel (" + words[1] + ", " + words[2] + "); nothing changed");
        output_ << "{\"face\":-1}" << std::endl;
        return;
    }
    output_ << pickReadoutJson(*pickReadout(doc, face, ray.origin, ray.direction, modeBefore)) << std::endl;
}

void BatchSession::set(const std::vector<std::string>& words)
{
    if (words.size() < 2) throw BatchError("usage: set \"MENU PATH\" Label=value...");
    const auto id = commandAtMenuPath(words[1]);
    if (!id) throw BatchError("unknown menu command \"" + words[1] + "\"");
    const auto record = doc.recordOf(*id);
    if (!record) throw BatchError("\"" + words[1] + "\" has no parameters");
    // The values go into the document's record at once, whereas menuCommand only validates them
    // and leaves them pending in dialogs.
    if (auto error = record->table->assign(record->record, parseAssignments(words, 2))) throw BatchError(*error);
}

void BatchSession::menuCommand(const std::vector<std::string>& words)
{
    const auto id = commandAtMenuPath(words[0]);
    if (!id) throw BatchError("unknown command \"" + words[0] + "\" (see --help)");
    if (!doc.hasCommand(*id)) throw BatchError("\"" + words[0] + "\" has no operation");
    const FieldAssignments values = parseAssignments(words, 1);
    if (!values.empty()) {
        const auto record = doc.recordOf(*id);
        if (!record) throw BatchError("\"" + words[0] + "\" has no parameters");
        // Checked before the command starts, so a wrong label or value is reported with nothing
        // run.
        if (auto error = record->table->validate(record->record, values)) throw BatchError(*error);
        dialogs.pendingTable = record->table;
        dialogs.pendingValues = values;
    }
    run(*id);
}

} // namespace polyfold
