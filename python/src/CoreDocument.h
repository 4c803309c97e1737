// The document as the Python module holds it: the session that runs its
// commands, a lock that makes calls from several threads wait for one
// another, and the progress window that reaches Python. Everything the
// module asks of the document goes through the small functions here, so the
// calls that back them can change in one place.
#pragma once

#include "app/session/Session.h"
#include "python/src/PythonProgress.h"

#include <pybind11/pybind11.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace polyfold::python {

// A record's new values by the menu path of the command that shows it.
struct RecordValues {
    std::string menuPath;
    FieldAssignments values;
};

class CoreDocument {
public:
    CoreDocument();
    CoreDocument(const CoreDocument&) = delete;
    CoreDocument& operator=(const CoreDocument&) = delete;

    // What a call may do while a command of the same thread is running (from
    // inside the document's own progress callback): look, or nothing.
    enum class Access { Read, Write };

    // Held for the length of one call: waits (without the interpreter lock)
    // while another thread is inside the document. A call from the document's
    // own progress callback reads without waiting and may not write.
    class Call {
    public:
        Call(const CoreDocument& doc, Access access);
        ~Call();
        Call(const Call&) = delete;
        Call& operator=(const Call&) = delete;

    private:
        const CoreDocument& doc_;
        std::unique_lock<std::mutex> lock_;
    };

    // ---- commands: each returns the notices it left (warnings for Python) ----
    std::vector<std::string> open(const std::string& path);
    std::vector<std::string> save(const std::string& path);
    std::vector<std::string> undo();
    // Validates the values against the command's record (ValueError), then
    // runs it with them; the record keeps them, as its dialog would.
    std::vector<std::string> run(const std::string& menuPath, const FieldAssignments& values);
    // Runs a command with every record it uses at its defaults but for the
    // values given; the records are put back afterwards.
    std::vector<std::string> runFresh(const std::string& menuPath, const std::vector<RecordValues>& records);
    void set(const std::string& menuPath, const FieldAssignments& values);
    std::vector<std::string> render(const std::string& path, int width, int height);
    std::vector<std::string> histogram(const std::string& path);
    std::vector<std::string> fitView();
    // The face slot under pixel (x, y) of a view of the last render size, or -1.
    int pick(int x, int y);

    // ---- what the module reads (under a Call) ----
    bool hasMesh() const { return static_cast<bool>(session_.doc.currentMesh()); }
    const TriangleMesh& mesh() const;
    const CPolyfoldDoc& doc() const { return session_.doc; }
    MeshInfo info() const { return session_.info(); }
    // An attribute's values, computed first where the session can (the
    // interpreter released meanwhile); ValueError when it is unknown or absent.
    AttributeData attribute(const std::string& name);
    const std::string& fileName() const { return fileName_; }
    // The fields of a command's record; empty for a command without one.
    pybind11::list fields(const std::string& menuPath);

    // Makes a mesh built by the module the document's mesh, as Open does.
    void adopt(std::unique_ptr<TriangleMesh> mesh);
    // A document with copies of this one's mesh, undo copy, records, ideal
    // mesh, display state and view.
    std::unique_ptr<CoreDocument> copy();

    PythonProgress progress;

private:
    // Runs one session operation with the interpreter released. Its failure
    // becomes OSError for files and RuntimeError otherwise; an error raised
    // by the progress callback or a Ctrl-C is raised again once the mesh is
    // restored.
    template <typename Operation>
    std::vector<std::string> execute(Operation&& operation);
    BoundRecord recordOf(const std::string& menuPath);

    Session session_;
    std::string fileName_;
    mutable std::mutex mutex_;
    // The thread inside the document, while one is.
    mutable std::atomic<std::thread::id> owner_{};
};

// The command id at a menu path (ValueError when there is none).
int commandIdOf(const std::string& menuPath);

} // namespace polyfold::python
