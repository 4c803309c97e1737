/*
 * Runs Python's calls on one session. Commands pass through execute, which lets go of the
 * interpreter lock while the session works, turns C++ failures into Python errors, and hands back
 * the notices left behind. The names and values of a command are checked before execute where they
 * can be, so a ValueError from these checks means that no command has started. Records are saved,
 * reset and copied as text, field by field in table order. A Call marks the thread inside the
 * document, which lets that thread's progress callback look without waiting for itself.
 */
#include "python/src/CoreDocument.h"

#include "app/core/MenuTree.h"
#include "render/PickRay.h"

#include <pybind11/stl.h>

namespace py = pybind11;

namespace polyfold::python {

namespace {

// A record's field values as text, to be put back with writeRecord.
std::vector<std::string> readRecord(const BoundRecord& record)
{
    std::vector<std::string> values;
    for (const ParameterField& f : record.table->fields) values.push_back(f.read(record.record));
    return values;
}

// Values are matched to fields by position alone, so they must come from a record of the same
// table and be no longer than its field list.
void writeRecord(const BoundRecord& record, const std::vector<std::string>& values)
{
    for (std::size_t i = 0; i < values.size(); ++i) record.table->fields[i].write(record.record, values[i]);
}

std::vector<std::string> defaultsOf(const RecordTable& table)
{
    std::vector<std::string> values;
    for (const ParameterField& f : table.fields) values.push_back(f.defaultText);
    return values;
}

[[noreturn]] void raiseOSError(const std::string& message)
{
    // The error must be pending before error_already_set is built, because its constructor fetches
    // it; both need the interpreter lock.
    PyErr_SetString(PyExc_OSError, message.c_str());
    throw py::error_already_set();
}

} // namespace

int commandIdOf(const std::string& menuPath)
{
    const auto id = commandAtMenuPath(menuPath);
    if (!id) throw py::value_error("unknown menu command \"" + menuPath + "\" (see commands())");
    return *id;
}

// The sink is a member of this object, whose address stays good because the class can be neither
// copied nor moved. It is declared before session_, so it also outlives the session.
CoreDocument::CoreDocument() { session_.doc.setProgressSink(&progress); }

CoreDocument::Call::Call(const CoreDocument& doc, Access access) : doc_(doc), lock_(doc.mutex_, std::defer_lock)
{
    // Only a thread itself stores its own id here, so a match proves that this thread is already
    // inside. Locking again would deadlock on a plain mutex, so a read goes on with lock_ not
    // owned.
    if (doc.owner_.load() == std::this_thread::get_id()) {
        if (access == Access::Write)
            throw std::runtime_error("the document cannot be changed from its own progress callback");
        return;
    }
    // The interpreter lock is given up only when there is a wait. The thread inside may need it to
    // call back into Python or to finish, so waiting with it held could block both for good.
    if (!lock_.try_lock()) {
        py::gil_scoped_release release;
        lock_.lock();
    }
    doc.owner_.store(std::this_thread::get_id());
}

CoreDocument::Call::~Call()
{
    // This body runs before lock_ is destroyed, so the id is cleared while the mutex is still
    // held; afterwards it could wipe the next thread's id. A nested read owns no lock and must
    // leave the outer call's id in place.
    if (lock_.owns_lock()) doc_.owner_.store(std::thread::id{});
}

const TriangleMesh& CoreDocument::mesh() const
{
    if (!session_.doc.currentMesh()) throw py::value_error("the document has no mesh: open one first");
    return *session_.doc.currentMesh();
}

AttributeData CoreDocument::attribute(const std::string& name)
{
    // Called for its check alone: it raises ValueError when there is no mesh.
    mesh();
    // The message is carried out of the block so that the Python error is raised with the
    // interpreter lock held again.
    std::optional<std::string> error;
    AttributeData data;
    {
        py::gil_scoped_release release;
        try {
            data = session_.attribute(name);
        } catch (const std::exception& e) {
            error = e.what();
        }
    }
    if (error) throw py::value_error(*error);
    return data;
}

BoundRecord CoreDocument::recordOf(const std::string& menuPath)
{
    const auto record = session_.doc.recordOf(commandIdOf(menuPath));
    if (!record) throw py::value_error("\"" + menuPath + "\" has no parameters");
    return *record;
}

template <typename Operation>
std::vector<std::string> CoreDocument::execute(Operation&& operation)
{
    // Compared with the pointer found afterwards to tell whether the operation left a new undo
    // copy, which is taken as the sign of an edit.
    const TriangleMesh* undoBefore = session_.doc.undoCopy();
    progress.cancelAsked = false;
    std::optional<SessionError> error;
    {
        py::gil_scoped_release release;
        try {
            // Catching SessionError by its own type keeps its kind, which later selects OSError or
            // RuntimeError; other exceptions are wrapped by message alone.
            operation();
        } catch (const SessionError& e) {
            error = e;
        } catch (const std::exception& e) {
            error = SessionError(e.what());
        }
    }
    std::vector<std::string> notices = std::move(session_.dialogs.notices);
    // A moved-from vector has no promised content, so it is emptied for the next command.
    session_.dialogs.notices.clear();
    // Runs pending Python signal handlers; a nonzero result means one raised, as Ctrl-C does, and
    // emplace() takes over that pending error. A callback's earlier error is kept instead.
    if (!progress.failure && PyErr_CheckSignals() != 0) progress.failure.emplace();
    if (progress.failure) {
        // A command without batches runs to its end: its edit is undone here.
        const bool edited = session_.doc.undoCopy() && session_.doc.undoCopy() != undoBefore;
        if (!error && edited && !progress.cancelAsked) session_.undo();
        // Drops notices the undo may have added, so they do not show up with the next command.
        session_.dialogs.notices.clear();
        // The stored error is taken out before throwing. Left in place, it would make stepIt skip
        // the callback and cancelRequested stop the next command.
        py::error_already_set failure = std::move(*progress.failure);
        progress.failure.reset();
        throw failure;
    }
    if (error) {
        if (error->kind == SessionError::Kind::File) raiseOSError(error->what());
        throw std::runtime_error(error->what());
    }
    return notices;
}

std::vector<std::string> CoreDocument::open(const std::string& path)
{
    std::vector<std::string> notices = execute([&] { session_.open(path); });
    // Reached only when execute did not throw, so a failed open keeps the former name.
    fileName_ = path;
    return notices;
}

std::vector<std::string> CoreDocument::save(const std::string& path)
{
    mesh();
    std::string written;
    std::vector<std::string> notices = execute([&] { written = session_.save(path); });
    // Takes the path the session reports, not the one asked for.
    fileName_ = written;
    return notices;
}

std::vector<std::string> CoreDocument::undo()
{
    return execute([&] { session_.undo(); });
}

std::vector<std::string> CoreDocument::run(const std::string& menuPath, const FieldAssignments& values)
{
    const int id = commandIdOf(menuPath);
    if (!session_.doc.hasCommand(id)) throw py::value_error("\"" + menuPath + "\" has no operation");
    // recordOf raises for a command without parameters, so it is consulted only when values were
    // given.
    if (!values.empty()) {
        const BoundRecord record = recordOf(menuPath);
        if (auto error = record.table->validate(record.record, values)) throw py::value_error(*error);
    }
    return execute([&] { session_.runMenuCommand(menuPath, values); });
}

std::vector<std::string> CoreDocument::runFresh(const std::string& menuPath, const std::vector<RecordValues>& records)
{
    const int id = commandIdOf(menuPath);
    if (!session_.doc.hasCommand(id)) throw py::value_error("\"" + menuPath + "\" has no operation");
    std::vector<std::pair<BoundRecord, std::vector<std::string>>> kept;
    // Holds kept by reference, so it covers whatever has been saved by the time it is called, even
    // if a later record fails.
    const auto putBack = [&kept] {
        for (const auto& [record, values] : kept) writeRecord(record, values);
    };
    try {
        for (const RecordValues& r : records) {
            const BoundRecord record = recordOf(r.menuPath);
            // Saved before the first write, so a rejected value below still finds the old text to
            // restore. With defaults a=1, b=2 and a given b=5, the command sees a=1, b=5.
            kept.emplace_back(record, readRecord(record));
            writeRecord(record, defaultsOf(*record.table));
            if (auto error = record.table->assign(record.record, r.values)) throw py::value_error(*error);
        }
        std::vector<std::string> notices = execute([&] { session_.runMenuCommand(menuPath, {}); });
        putBack();
        return notices;
    } catch (...) {
        putBack();
        throw;
    }
}

void CoreDocument::set(const std::string& menuPath, const FieldAssignments& values)
{
    const BoundRecord record = recordOf(menuPath);
    if (auto error = record.table->assign(record.record, values)) throw py::value_error(*error);
}

std::vector<std::string> CoreDocument::render(const std::string& path, int width, int height)
{
    return execute([&] { session_.render(path, width, height); });
}

std::vector<std::string> CoreDocument::histogram(const std::string& path)
{
    return execute([&] { session_.writeHistogram(path); });
}

std::vector<std::string> CoreDocument::fitView()
{
    return execute([&] { session_.fitView(); });
}

int CoreDocument::pick(int x, int y)
{
    mesh();
    const OffscreenView& view = session_.view;
    // Pixels count from 0: in a view 640 wide, x=639 is accepted and x=640 raises.
    if (x < 0 || y < 0 || x >= view.width || y >= view.height)
        throw py::value_error("pick: expected a pixel inside the " + std::to_string(view.width) + "x" +
                              std::to_string(view.height) + " view of the last render, found (" +
                              std::to_string(x) + ", " + std::to_string(y) + ")");
    int face = -1;
    execute([&] { face = session_.pick(x, y); });
    return face;
}

py::list CoreDocument::fields(const std::string& menuPath)
{
    py::list out;
    // Asks the document directly, since recordOf would raise for a command without a record; an
    // unknown path still raises.
    const auto record = session_.doc.recordOf(commandIdOf(menuPath));
    if (!record) return out;
    for (const ParameterField& f : record->table->fields) {
        py::dict d;
        d["name"] = f.name;
        d["kind"] = fieldKindName(f.kind);
        d["default"] = f.defaultText;
        d["value"] = f.read(record->record);
        d["minimum"] = f.minimum ? py::object(py::float_(*f.minimum)) : py::object(py::none());
        d["maximum"] = f.maximum ? py::object(py::float_(*f.maximum)) : py::object(py::none());
        // Empty options are left out, so a position in items can differ from one in f.options:
        // "a", "", "b" becomes "a", "b".
        std::vector<std::string> items;
        for (const std::string& o : f.options)
            if (!o.empty()) items.push_back(o);
        d["items"] = items;
        d["enabled"] = f.enabled;
        out.append(d);
    }
    return out;
}

void CoreDocument::adopt(std::unique_ptr<TriangleMesh> mesh)
{
    py::gil_scoped_release release;
    session_.doc.adoptMesh(std::move(mesh));
    fileName_.clear();
}

std::unique_ptr<CoreDocument> CoreDocument::copy()
{
    auto out = std::make_unique<CoreDocument>();
    {
        py::gil_scoped_release release;
        out->session_.doc.copyStateFrom(session_.doc);
    }
    std::vector<BoundRecord> source = session_.doc.records();
    std::vector<BoundRecord> target = out->session_.doc.records();
    // Pairs records by position, which relies on both documents listing them in the same order.
    for (std::size_t i = 0; i < source.size(); ++i) writeRecord(target[i], readRecord(source[i]));
    // Assigning the view replaces its redraw handler too, so the new session's own handler is set
    // aside and put back.
    const auto redraw = out->session_.view.onRedraw;
    out->session_.view = session_.view;
    out->session_.view.onRedraw = redraw;
    out->session_.histogram = session_.histogram;
    out->fileName_ = fileName_;
    return out;
}

} // namespace polyfold::python
