/*
 * Drives one document from lexed script lines. execute picks the command by its first word; names
 * it does not know are taken as menu paths and go to runMenuCommand. Commands of the document pass
 * through run, which turns an error left in the scripted dialogs into a SessionError, so the
 * values and file names a command needs must be set before it is called. Exports and recorded
 * statistics share attribute, which computes missing data first where it can.
 */
#include "app/session/Session.h"

#include "app/core/MenuTree.h"
#include "io/FileAccess.h"
#include "render/CameraFit.h"
#include "render/PickRay.h"

#include <algorithm>
#include <charconv>
#include <ostream>

namespace polyfold {

namespace {

// `count` includes the command word, so "open PATH" needs 2.
void requireArguments(const std::vector<std::string>& words, std::size_t count, const char* usage)
{
    if (words.size() != count) throw SessionError(std::string("usage: ") + usage);
}

// A whole number in 0 .. limit - 1, or -1.
int pixelCoordinate(const std::string& text, int limit)
{
    int value = -1;
    // The number must use up the whole text: "12px" gives -1, and so does a number too large for
    // int. With a limit of 800, "799" is accepted and "800" is not.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc{} && end == text.data() + text.size() && value >= 0 && value < limit ? value : -1;
}

int menuCommandId(const std::string& menuPath)
{
    const auto id = commandAtMenuPath(menuPath);
    if (!id) throw SessionError("unknown command \"" + menuPath + "\" (see --help)");
    return *id;
}

} // namespace

FieldAssignments parseAssignments(const std::vector<std::string>& words, std::size_t first)
{
    FieldAssignments values;
    for (std::size_t i = first; i < words.size(); ++i) {
        // Splits at the first '=', so "A=b=c" sets A to "b=c". An empty value is allowed, an empty
        // label is not.
        const std::size_t eq = words[i].find('=');
        if (eq == std::string::npos || eq == 0)
            throw SessionError("expected Label=value, found \"" + words[i] + "\"");
        values.emplace_back(words[i].substr(0, eq), words[i].substr(eq + 1));
    }
    return values;
}

Session::Session()
{
    doc.setDialogPresenter(&dialogs);
    doc.setFileChooser(&files);
    doc.setHistogramSink(&histogram);
    doc.setFirstView(&view);
    // The callback holds this session's address, so the session must not be moved or copied while
    // the view can still call it.
    view.onRedraw = [this] { doc.prepareScene(); };
}

void Session::execute(const std::vector<std::string>& words, std::ostream& output)
{
    // Needs at least one word; at() throws std::out_of_range for an empty line, so blank lines
    // have to be skipped by the caller.
    const std::string& command = words.at(0);
    if (command == "open") {
        requireArguments(words, 2, "open PATH");
        return open(words[1]);
    }
    if (command == "save") {
        requireArguments(words, 2, "save PATH");
        save(words[1]);
        return;
    }
    if (command == "undo") {
        requireArguments(words, 1, "undo");
        return undo();
    }
    if (command == "info") {
        requireArguments(words, 1, "info");
        output << infoJson(info()) << std::endl;
        return;
    }
    if (command == "record") {
        // parseRecord runs first, so a malformed line throws before anything is computed or added
        // to the recorded values.
        const RecordedValue& value = record(parseRecord(words));
        output << value.name << '=' << value.value << std::endl;
        return;
    }
    if (command == "export") {
        requireArguments(words, 3, "export ATTRIBUTE PATH.csv");
        return exportAttribute(words[1], words[2]);
    }
    if (command == "set") {
        if (words.size() < 2) throw SessionError("usage: set \"MENU PATH\" Label=value...");
        return setFields(words[1], parseAssignments(words, 2));
    }
    if (command == "render") {
        std::vector<std::string> arguments(words.begin() + 1, words.end());
        // The flag may stand anywhere after the command. It is removed before the count, so that
        // only the path and the optional size are left.
        const auto flag = std::find(arguments.begin(), arguments.end(), "--legend");
        const bool withLegend = flag != arguments.end();
        if (withLegend) arguments.erase(flag);
        if (arguments.size() != 1 && arguments.size() != 2)
            throw SessionError("usage: render PATH.png [WxH] [--legend]");
        const auto [width, height] = arguments.size() == 2 ? parseRenderSize(arguments[1]) : std::pair{800, 600};
        return render(arguments[0], width, height, withLegend);
    }
    // Looks like a menu path but has to be caught here, before the fall-through to runMenuCommand,
    // because it works on the session's own camera.
    if (command == "View/Fit view") {
        requireArguments(words, 1, "\"View/Fit view\"");
        return fitView();
    }
    if (command == "histogram") {
        requireArguments(words, 2, "histogram PATH.png|PATH.csv");
        return writeHistogram(words[1]);
    }
    if (command == "pick") {
        requireArguments(words, 3, "pick X Y");
        requireMesh("pick on");
        // Checked against the current view size, since pick builds its ray from the same width and
        // height.
        const int x = pixelCoordinate(words[1], view.width), y = pixelCoordinate(words[2], view.height);
        if (x < 0 || y < 0)
            throw SessionError("pick: expected a pixel inside the " + std::to_string(view.width) + "x" +
                               std::to_string(view.height) + " view (X 0 to " + std::to_string(view.width - 1) +
                               ", Y 0 to " + std::to_string(view.height - 1) + "), found " + words[1] + " " +
                               words[2]);
        // One JSON line per pick: the read-out, or {"face":-1} for a miss.
        output << (pick(x, y) < 0 ? std::string("{\"face\":-1}") : pickReadoutJson(*lastPick)) << std::endl;
        return;
    }
    // The remaining words are the fields of the command's dialog, as in "MENU PATH" Label=value.
    runMenuCommand(words[0], parseAssignments(words, 1));
}

void Session::run(int commandId, SessionError::Kind kind)
{
    // Clears an error left from earlier, which would otherwise be reported as a failure of this
    // command.
    dialogs.error.reset();
    doc.runCommand(commandId);
    // Values are dropped even if their dialog was not shown or refused them; otherwise a later
    // command with the same table would pick them up.
    dialogs.pendingTable = nullptr;
    dialogs.pendingValues.clear();
    if (dialogs.error) {
        // Copied before the reset, which destroys the stored text.
        const std::string message = *dialogs.error;
        dialogs.error.reset();
        throw SessionError(message, kind);
    }
}

const TriangleMesh& Session::requireMesh(const char* what) const
{
    // `what` completes the sentence: "save" gives "no mesh to save: open one first".
    if (!doc.currentMesh()) throw SessionError(std::string("no mesh to ") + what + ": open one first");
    return *doc.currentMesh();
}

void Session::open(const std::string& path)
{
    // The command asks the file chooser for its path, so the name has to be in place before run.
    files.nextOpen = path;
    run(CommandId::FileOpen, SessionError::Kind::File);
}

std::string Session::save(const std::string& path)
{
    requireMesh("save");
    files.nextSave = path;
    run(CommandId::FileSaveAs, SessionError::Kind::File);
    // Returns the path as MeshFileIO resolves it, which is not necessarily the text that was
    // passed in.
    return MeshFileIO::resolveSavePath(path).string();
}

void Session::undo() { run(CommandId::Undo); }

void Session::runMenuCommand(const std::string& menuPath, const FieldAssignments& values)
{
    const int id = menuCommandId(menuPath);
    if (!doc.hasCommand(id)) throw SessionError("\"" + menuPath + "\" has no operation");
    if (!values.empty()) {
        const auto record = doc.recordOf(id);
        if (!record) throw SessionError("\"" + menuPath + "\" has no parameters");
        // Validated before the command starts, so a wrong label or value stops the line without
        // running it. The values are written to the record later, by ScriptedDialogs::showModal,
        // when the dialog with this table opens.
        if (auto error = record->table->validate(record->record, values)) throw SessionError(*error);
        dialogs.pendingTable = record->table;
        dialogs.pendingValues = values;
    }
    run(id);
}

void Session::setFields(const std::string& menuPath, const FieldAssignments& values)
{
    const int id = menuCommandId(menuPath);
    const auto record = doc.recordOf(id);
    if (!record) throw SessionError("\"" + menuPath + "\" has no parameters");
    // Writes straight into the record and runs nothing; no dialog is involved, so nothing is left
    // pending.
    if (auto error = record->table->assign(record->record, values)) throw SessionError(*error);
}

int Session::pick(int x, int y)
{
    requireMesh("pick on");
    const ViewPixel pixel{view.width, view.height, x, y};
    const PickRay ray = computePickRay(view.cameraState, pixel);
    // Taken before the pick, so the read-out is given the display mode that was in force when the
    // pick began.
    const DisplayMode modeBefore = doc.displayMode();
    const int face = doc.pick(ray.origin, ray.direction);
    // On a miss `lastPick` keeps the read-out of the previous hit, so callers must look at the
    // returned face before using it.
    if (face >= 0)
        lastPick = pickReadout(doc, face, ray.origin, ray.direction, modeBefore);
    else
        dialogs.showStatus("pick: no face under pixel (" + std::to_string(x) + ", " + std::to_string(y) +
                           "); nothing changed");
    return face;
}

void Session::fitView()
{
    requireMesh("fit the view to");
    fitCameraToMesh(view.cameraState, *doc.currentMesh());
}

MeshInfo Session::info() const { return meshInfo(doc, infoCache_); }

AttributeData Session::attribute(const std::string& name)
{
    const AttributeRow* row = attributeRow(name);
    if (!row) throw SessionError("unknown attribute \"" + name + "\"; known: " + attributeNames());
    requireMesh("export from");
    // Computes only when the data is not current and the attribute has a compute function. The
    // second check then catches both an attribute without one and a computation that produced
    // nothing.
    if (!isAttributeCurrent(doc, *row) && row->compute) row->compute(doc);
    if (!isAttributeCurrent(doc, *row))
        throw SessionError("the mesh has no " + name + " (run the command that computes it first)");
    return row->view(doc);
}

const RecordedValue& Session::record(const RecordRequest& request)
{
    RecordedValue value{request.name, {}};
    if (request.statistic == RecordStatistic::Info) {
        value.value = infoValue(info(), request.source).value_or("");
    } else {
        const AttributeData data = attribute(request.source);
        // The row can be dereferenced because attribute has already thrown for an unknown name.
        value.value = attributeStatistic(*attributeRow(request.source), data, request.statistic);
    }
    // The reference returned is to the entry just added to `recorded`, not to the local value.
    return recorded.emplace_back(std::move(value));
}

void Session::exportAttribute(const std::string& name, const std::string& path)
{
    const AttributeData data = attribute(name);
    // The whole text is built before the file is touched, so an unknown or missing attribute
    // leaves an existing file as it was.
    const std::string rows = attributeCsv(*attributeRow(name), data);
    try {
        io::writeFileSafely(path, rows, {.kind = "CSV file"});
    } catch (const std::exception& e) {
        // Rethrown as a SessionError of kind File, the same kind that open and save report.
        throw SessionError(e.what(), SessionError::Kind::File);
    }
}

} // namespace polyfold
