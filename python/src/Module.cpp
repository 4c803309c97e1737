// polyfold._polyfold: the document core under the Python package. The
// package's Document (polyfold/_document.py) holds one Core and gives it the
// Python conventions; every call here takes the document's lock.
#include "app/core/CommandRows.h"
#include "app/core/MenuTree.h"
#include "app/session/Session.h"
#include "mesh/Parallel.h"
#include "python/src/CoreDocument.h"
#include "python/src/DatasetCore.h"
#include "python/src/MeshArrays.h"
#include "smoothing/SolverLog.h"

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <cmath>
#include <limits>

namespace py = pybind11;

namespace polyfold::python {

namespace {

using Access = CoreDocument::Access;

// An (N, 3) array of positions and an (F, 3) array of vertex indices, checked
// by the package for their types; faces with an index out of range are
// deleted, as a reader deletes them.
std::unique_ptr<CoreDocument> fromArrays(py::array_t<double, py::array::c_style | py::array::forcecast> points,
                                         py::array_t<long long, py::array::c_style | py::array::forcecast> triangles)
{
    // The unchecked accessors below test no bounds, so these two shape tests are what keeps
    // columns 0 to 2 inside the buffers.
    if (points.ndim() != 2 || points.shape(1) != 3) throw py::value_error("vertices must be an array of shape (N, 3)");
    if (triangles.ndim() != 2 || triangles.shape(1) != 3) throw py::value_error("faces must be an array of shape (F, 3)");
    // Slots and vertex indices are ints in the mesh; refusing larger counts here means the two
    // casts below lose nothing.
    if (points.shape(0) > std::numeric_limits<int>::max() || triangles.shape(0) > std::numeric_limits<int>::max())
        throw py::value_error("too many vertices or faces");
    auto mesh = std::make_unique<TriangleMesh>();
    const int n = static_cast<int>(points.shape(0));
    const int f = static_cast<int>(triangles.shape(0));
    auto p = points.unchecked<2>();
    auto t = triangles.unchecked<2>();
    // Index of the first vertex with a coordinate that is not finite, or -1. Once set it ends the
    // vertex loop and skips the faces, and it is reported after the block, when the interpreter
    // lock is held again.
    int notFinite = -1;
    {
        py::gil_scoped_release release;
        std::span<Vec3f> v = mesh->setVertexCount(n);
        for (int i = 0; i < n && notFinite < 0; ++i) {
            v[i] = {static_cast<float>(p(i, 0)), static_cast<float>(p(i, 1)), static_cast<float>(p(i, 2))};
            // Tested after the narrowing to float, not before: 1e39 is finite as a double but
            // becomes infinite here, and is refused.
            if (!std::isfinite(v[i].x) || !std::isfinite(v[i].y) || !std::isfinite(v[i].z)) notFinite = i;
        }
        if (notFinite < 0) {
            std::span<Face> faces = mesh->setFaceCount(f);
            for (int i = 0; i < f; ++i) {
                Face& face = faces[i];
                for (int k = 0; k < 3; ++k) {
                    const long long index = t(i, k);
                    // The range is tested in 64 bits before the cast; cast first, an index of
                    // 4294967296 would wrap to 0 and pass as a valid vertex.
                    face[k] = index >= 0 && index < n ? static_cast<int>(index) : -1;
                }
                // One bad index deletes the whole face: with 4 vertices, (0, 1, 7) becomes (0, 1,
                // -1) and then (-1, -1, -1). The slot stays, so later faces keep the numbers they
                // had in the caller's array.
                if (face[0] < 0 || face[1] < 0 || face[2] < 0) face = {-1, -1, -1};
            }
            mesh->normalize();
            mesh->buildConnectivity();
            mesh->buildFaceNeighbours();
        }
    }
    if (notFinite >= 0)
        throw py::value_error("vertex " + std::to_string(notFinite) + " is not finite in single precision");
    auto document = std::make_unique<CoreDocument>();
    document->adopt(std::move(mesh));
    return document;
}

// The menu path of the command that shows a display mode, or "".
std::string displayModeCommand(DisplayMode mode)
{
    // The first row with this mode decides. If its command has no menu path the result is "" at
    // once, and later rows are not tried.
    for (const CommandRow& row : documentCommandRows())
        if (row.mode == mode) return menuPathOf(row.id).value_or("");
    return "";
}

// NaN and both infinities become None. Both arms are wrapped as py::object because the conditional
// operator needs one common type.
py::object finiteOrNone(double value)
{
    return std::isfinite(value) ? py::object(py::float_(value)) : py::object(py::none());
}

// An absent vector gives a single None, while a component that is not finite replaces only its own
// entry: (1, inf, 2) gives [1.0, None, 2.0].
template <typename Value>
py::object finiteOrNone(const std::optional<std::array<Value, 3>>& v)
{
    if (!v) return py::none();
    py::list out;
    for (Value x : *v) out.append(finiteOrNone(static_cast<double>(x)));
    return out;
}

py::dict infoDict(const MeshInfo& i)
{
    const GeometryCounts& c = i.counts;
    py::dict d;
    d["usedVertices"] = c.usedVertices;
    d["liveFaces"] = c.liveFaces;
    d["vertexSlots"] = i.vertexSlots;
    d["faceSlots"] = i.faceSlots;
    d["interior"] = c.interior;
    d["boundary"] = c.boundary;
    d["nonManifold"] = c.nonManifold;
    d["boundaryEdges"] = c.boundaryEdges;
    d["components"] = c.components;
    d["boundaryLoops"] = c.boundaryLoops;
    d["boxMin"] = finiteOrNone(c.boxMin);
    d["boxMax"] = finiteOrNone(c.boxMax);
    d["extent"] = finiteOrNone(c.extent);
    d["signedVolume"] = finiteOrNone(c.signedVolume);
    // An absent scale and one that is not finite both come out as None, so the caller can't tell
    // them apart.
    d["fileScale"] = i.fileScale ? finiteOrNone(*i.fileScale) : py::object(py::none());
    d["normalisationBoxMin"] = finiteOrNone(i.normalisationBoxMin);
    d["normalisationBoxMax"] = finiteOrNone(i.normalisationBoxMax);
    d["displayMode"] = i.displayMode;
    d["hasUndo"] = i.hasUndo;
    return d;
}

// The switch has no default, so a compiler can warn when an enumerator is added without a name; a
// value outside the enumeration falls through to "".
const char* elementName(AttributeElement element)
{
    switch (element) {
    case AttributeElement::Vertex: return "vertex";
    case AttributeElement::Face: return "face";
    case AttributeElement::FaceEdge: return "face edge";
    case AttributeElement::Edge: return "line edge";
    case AttributeElement::StrokeSample: return "stroke sample";
    }
    return "";
}

const char* dtypeName(AttributeType type)
{
    switch (type) {
    case AttributeType::Float64: return "float64";
    case AttributeType::Float32: return "float32";
    case AttributeType::Int32: return "int32";
    }
    return "";
}

// Wraps a member function in a callable that holds a Call for the whole method. Args come from the
// member pointer, so pybind11 still sees the real parameter types and converts them before the
// lock is taken. Only non-const methods match this pointer type; a const one needs its own lambda.
template <typename Result, typename... Args>
auto locked(Access access, Result (CoreDocument::*method)(Args...))
{
    // Captured by value, since the binding outlives this function. The return type is deduced
    // without a reference, so a method returning a reference has its result copied before the Call
    // is released.
    return [access, method](CoreDocument& d, Args... args) {
        CoreDocument::Call call(d, access);
        return (d.*method)(std::forward<Args>(args)...);
    };
}

} // namespace

} // namespace polyfold::python

using polyfold::python::CoreDocument;

PYBIND11_MODULE(_polyfold, module)
{
    using namespace polyfold;
    using namespace polyfold::python;
    module.doc() = "The document core of the polyfold package (use polyfold.Document).";
    module.attr("__version__") = POLYFOLD_VERSION;
    setSolverProgressStream(nullptr);
    bindDataset(module);
    // The thread setting is read at import, so that a warning about it comes first.
    threadCount();

    // These three functions act on the process and not on a document, so they take no Call.
    module.def("commands", &menuCommandPaths);
    module.def("set_threads", [](int n) {
        if (n < 1) throw py::value_error("the thread count must be at least 1, not " + std::to_string(n));
        setThreadCount(n);
    });
    module.def("get_threads", &threadCount);

    // Instances are held by unique_ptr, pybind11's default, so the pointer from from_arrays passes
    // its ownership to Python. That function needs no Call, as nobody else can reach the new
    // document yet. No argument names are given, so these methods take positional arguments only.
    py::class_<CoreDocument>(module, "Core")
        .def(py::init<>())
        .def_static("from_arrays", &fromArrays)
        .def("open", locked(Access::Write, &CoreDocument::open))
        .def("save", locked(Access::Write, &CoreDocument::save))
        .def("undo", locked(Access::Write, &CoreDocument::undo))
        .def("run", locked(Access::Write, &CoreDocument::run))
        .def("run_fresh",
             [](CoreDocument& d, const std::string& menuPath,
                const std::vector<std::pair<std::string, FieldAssignments>>& records) {
                 CoreDocument::Call call(d, Access::Write);
                 std::vector<RecordValues> values;
                 // pybind11 can convert pairs from Python but has no caster here for RecordValues,
                 // so each pair is repacked, in the caller's order.
                 for (const auto& [path, fields] : records) values.push_back({path, fields});
                 return d.runFresh(menuPath, values);
             })
        .def("set", locked(Access::Write, &CoreDocument::set))
        .def("fields", locked(Access::Read, &CoreDocument::fields))
        .def("render", locked(Access::Write, &CoreDocument::render))
        .def("histogram", locked(Access::Write, &CoreDocument::histogram))
        .def("fit_view", locked(Access::Write, &CoreDocument::fitView))
        .def("pick",
             [](CoreDocument& d, int x, int y) {
                 CoreDocument::Call call(d, Access::Write);
                 const int face = d.pick(x, y);
                 // Turns the picked slot into a row of the array from faces(): with slot 1 of 0,
                 // 1, 2 deleted, picking slot 2 gives row 1. A miss returns -1 before the mesh is
                 // asked for; a hit builds LiveFaces anew.
                 return face < 0 ? -1 : LiveFaces(d.mesh()).rowOf(face);
             })
        .def("info",
             [](CoreDocument& d) {
                 CoreDocument::Call call(d, Access::Read);
                 return infoDict(d.info());
             })
        .def("summary",
             [](CoreDocument& d) {
                 CoreDocument::Call call(d, Access::Read);
                 py::dict s;
                 s["file"] = d.fileName();
                 // A document without a mesh reports 0 for both counts; hasMesh() must be asked
                 // before mesh() is used.
                 s["vertices"] = d.hasMesh() ? d.mesh().countUsedVertices() : 0;
                 s["faces"] = d.hasMesh() ? d.mesh().countLiveFaces() : 0;
                 s["display_mode"] = static_cast<int>(d.doc().displayMode());
                 s["display_command"] = displayModeCommand(d.doc().displayMode());
                 return s;
             })
        .def("faces",
             [](CoreDocument& d) {
                 CoreDocument::Call call(d, Access::Read);
                 return faceArray(d.mesh(), LiveFaces(d.mesh()));
             })
        .def("face_ids",
             [](CoreDocument& d) {
                 CoreDocument::Call call(d, Access::Read);
                 // Built from the same live faces as faces(), so the rows of the two arrays
                 // correspond. Each call takes the lock separately, so this holds only while the
                 // mesh stays unchanged between them.
                 return faceIdArray(d.mesh(), LiveFaces(d.mesh()));
             })
        .def("attribute",
             [](CoreDocument& d, const std::string& name, bool fileUnits) {
                 CoreDocument::Call call(d, Access::Read);
                 const AttributeRow* row = attributeRow(name);
                 const AttributeData data = d.attribute(name);
                 return attributeArray(d.mesh(), *row, data, fileUnits);
             })
        .def("attributes",
             [](CoreDocument& d) {
                 CoreDocument::Call call(d, Access::Read);
                 py::list out;
                 // Lists the whole table, whether or not the document has the values. Of these
                 // entries only "present" depends on the document, and it is the reason for the
                 // Call.
                 for (const AttributeRow& row : attributeTable()) {
                     py::dict a;
                     a["name"] = row.name;
                     a["element"] = elementName(row.element);
                     a["dtype"] = dtypeName(row.type);
                     a["columns"] = row.columns;
                     a["units"] = unitOf(row, true);
                     a["working_units"] = unitOf(row, false);
                     a["present"] = isAttributeCurrent(d.doc(), row);
                     out.append(a);
                 }
                 return out;
             })
        .def("copy",
             [](CoreDocument& d) {
                 CoreDocument::Call call(d, Access::Read);
                 return d.copy();
             })
        .def_property(
            "on_progress", [](const CoreDocument& d) { return d.progress.callback; },
            [](CoreDocument& d, py::object f) {
                // Write access keeps the callable from being replaced while a command is reporting
                // to it. Setting None turns the reports off, but the check for Ctrl-C in stepIt
                // still runs.
                CoreDocument::Call call(d, Access::Write);
                d.progress.callback = std::move(f);
            });
}
