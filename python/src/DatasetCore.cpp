// polyfold.dataset's core: a script checked once and run on one mesh in a
// fresh session, the results table's columns and CSV lines and the {out}
// folder names: the same code as polyfold-batch --each, so both give the
// same outputs and tables.
#include "python/src/DatasetCore.h"

#include "app/session/MeshScript.h"
#include "app/session/ChildProcess.h"
#include "app/session/ResultTable.h"

#include <pybind11/stl.h>

#include <sstream>

namespace py = pybind11;

namespace polyfold::python {

namespace {

// Parses the text when the Python object is built, so a bad script raises ValueError before any
// mesh is run.
MeshScript checkedScript(const std::string& text)
{
    std::istringstream in(text);
    try {
        return readMeshScript(in);
    } catch (const MeshScriptError& e) {
        throw py::value_error(e.line ? "line " + std::to_string(e.line) + ": " + e.what() : std::string(e.what()));
    }
}

} // namespace

void bindDataset(py::module_& module)
{
    py::class_<MeshScript>(module, "MeshScript", "A script checked for runs over many meshes.")
        .def(py::init(&checkedScript), py::arg("text"))
        .def_readonly("record_names", &MeshScript::recordNames)
        .def(
            "run",
            [](const MeshScript& script, const std::string& file, const std::string& outRoot,
               const std::string& folder, bool keepGoing) {
                const MeshPlaceholders values = placeholdersFor(file, outRoot, folder);
                // From here on only C++ values are used, so other Python threads can run
                // meanwhile. The lock is back before pybind11 converts the returned cells.
                py::gil_scoped_release release;
                return outcomeCells(runMeshScript(script, values, keepGoing), script.recordNames);
            },
            py::arg("file"), py::arg("out_root"), py::arg("folder"), py::arg("keep_going"),
            "Runs on one mesh in a fresh session in this process: the table cells from the status on "
            "(no timings), as text.")
        .def(
            "run_in_child",
            [](const MeshScript& script, const std::string& file, const std::string& outRoot,
               const std::string& folder, bool keepGoing) {
                const MeshPlaceholders values = placeholdersFor(file, outRoot, folder);
                py::gil_scoped_release release;
                // The lambda can capture by reference because a forked child starts with a copy of
                // this process's memory. It must not touch Python objects, as the interpreter lock
                // is released before the fork. Its cells come back as one CSV line, which
                // childRowCells combines with the child's outcome.
                const ChildOutcome child = runInChildProcess([&] {
                    return csvLine(outcomeCells(runMeshScript(script, values, keepGoing), script.recordNames));
                });
                return childRowCells(child, script);
            },
            py::arg("file"), py::arg("out_root"), py::arg("folder"), py::arg("keep_going"),
            "Runs on one mesh in a forked child process, which keeps its crash and its memory to itself: "
            "status, message, wallSeconds, peakMemoryKiB (the child's), then the other cells, as text.");
    module.def("result_columns", &resultColumns, py::arg("record_names"));
    module.def("output_folder_names", &outputFolderNames, py::arg("files"));
    // The same function that packs the cells in run_in_child, so lines joined from Python have the
    // same form.
    module.def("csv_line", &csvLine, py::arg("cells"));
}

} // namespace polyfold::python
