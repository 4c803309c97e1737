// The `polyfold` Python module: a Document runs a session's commands, with
// the dialogs' fields as keyword arguments checked by the same record tables,
// and gives the mesh and its attributes as numpy arrays.
#include "app/core/MenuTree.h"
#include "app/session/Session.h"
#include "mesh/FileCoordinates.h"
#include "mesh/Parallel.h"
#include "python/PythonProgress.h"
#include "smoothing/SolverLog.h"

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace py = pybind11;

namespace polyfold::python {

namespace {

// The text a keyword value stands for in a Label=value word.
std::string fieldText(const py::handle& value)
{
    // Tested before int because Python's bool is a subclass of int: True would otherwise reach the
    // number branch and give "True" instead of "1".
    if (py::isinstance<py::bool_>(value)) return value.cast<bool>() ? "1" : "0";
    if (py::isinstance<py::str>(value)) return value.cast<std::string>();
    // Python's own str() makes the text, so 10 gives "10" and 0.5 gives "0.5", and a float keeps
    // enough digits to read back as the same value.
    if (py::isinstance<py::int_>(value) || py::isinstance<py::float_>(value)) return py::str(value).cast<std::string>();
    throw py::value_error("field values are numbers, booleans or strings, not " +
                          py::str(py::type::of(value)).cast<std::string>());
}

// Turns the keyword arguments into plain C++ strings while the interpreter is still held, so that
// run can use them inside execute, where Python objects must not be touched. Labels keep the order
// in which the caller wrote them.
FieldAssignments assignmentsOf(const py::kwargs& fields)
{
    FieldAssignments values;
    for (const auto& [name, value] : fields) values.emplace_back(name.cast<std::string>(), fieldText(value));
    return values;
}

// Copies rows * columns packed values, row by row, into a new numpy array that shares nothing with
// the source. A single column gives a one-dimensional array of shape (rows,), not (rows, 1); 4
// rows of 3 floats give shape (4, 3) and a copy of 48 bytes.
template <typename T>
py::array_t<T> copyOf(const T* data, std::size_t rows, std::size_t columns)
{
    const auto r = static_cast<py::ssize_t>(rows), c = static_cast<py::ssize_t>(columns);
    py::array_t<T> out = columns == 1 ? py::array_t<T>({r}) : py::array_t<T>({r, c});
    // An empty source may have a null data pointer, which memcpy must not be given even for zero
    // bytes.
    if (rows != 0 && columns != 0) std::memcpy(out.mutable_data(), data, rows * columns * sizeof(T));
    return out;
}

// An attribute's values as an array of its own type, copied with the
// interpreter released.
py::array arrayOf(const AttributeData& data)
{
    const auto rows = static_cast<py::ssize_t>(data.rows), columns = static_cast<py::ssize_t>(data.columns);
    // Whatever is neither Float64 nor Float32 is taken as int, so a new stored type needs its own
    // case here, or its bytes would be read as ints.
    const py::dtype type = data.type == AttributeType::Float64   ? py::dtype::of<double>()
                           : data.type == AttributeType::Float32 ? py::dtype::of<float>()
                                                                 : py::dtype::of<int>();
    py::array out = columns == 1 ? py::array(type, std::vector<py::ssize_t>{rows})
                                  : py::array(type, std::vector<py::ssize_t>{rows, columns});
    if (data.bytes() != 0) {
        // The pointer is fetched while the interpreter is held, since mutable_data asks the numpy
        // object whether it is writeable. The copy itself then touches raw memory only, and the
        // local out keeps the target alive.
        void* target = out.mutable_data();
        py::gil_scoped_release release;
        std::memcpy(target, data.values, data.bytes());
    }
    return out;
}

// Python's view of one session. Operations that may take long go through execute, which releases
// the interpreter and translates failures; the queries and the field checks call the session
// directly with the interpreter held and throw their Python errors themselves.
class Document {
public:
    // The session keeps a pointer to this object's own progress_, so a Document has to stay at the
    // address where it was constructed. fromArrays respects this by building it on the heap and
    // handing over the owning pointer.
    Document() { session_.doc.progressDialog = &progress_; }

    void open(const std::string& path) { execute([&] { session_.open(path); }); }
    void save(const std::string& path) { execute([&] { session_.save(path); }); }
    void undo() { execute([&] { session_.undo(); }); }

    py::dict info() const
    {
        const MeshInfo i = session_.info();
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
        // Both branches are made py::object because the conditional operator needs one common
        // type; a scale that is absent or not finite reads as None.
        d["fileScale"] = i.fileScale ? finiteOrNone(*i.fileScale) : py::object(py::none());
        d["normalisationBoxMin"] = finiteOrNone(i.normalisationBoxMin);
        d["normalisationBoxMax"] = finiteOrNone(i.normalisationBoxMax);
        d["displayMode"] = i.displayMode;
        d["hasUndo"] = i.hasUndo;
        return d;
    }

    void render(const std::string& path, int width, int height)
    {
        execute([&] { session_.render(path, width, height); });
    }
    void histogram(const std::string& path) { execute([&] { session_.writeHistogram(path); }); }
    void pick(int x, int y)
    {
        // Checked before execute, against the view size the session holds now. Pixels run from 0
        // to width - 1 and 0 to height - 1: in an 800 x 600 view (799, 599) is accepted and (800,
        // 0) is refused. The std::runtime_error arrives in Python as RuntimeError.
        if (x < 0 || y < 0 || x >= session_.view.width || y >= session_.view.height)
            throw std::runtime_error("pick: expected a pixel inside the " + std::to_string(session_.view.width) +
                                     "x" + std::to_string(session_.view.height) + " view");
        execute([&] { session_.pick(x, y); });
    }

    // Resolves the path, checks that the command has an operation, then checks the fields, and
    // only then starts the session. The first three steps raise ValueError; had a bad field been
    // left for the session to refuse, execute would have reported it as RuntimeError.
    void run(const std::string& menuPath, const py::kwargs& fields)
    {
        const int id = commandId(menuPath);
        if (!session_.doc.hasCommand(id)) throw py::value_error("\"" + menuPath + "\" has no operation");
        const FieldAssignments values = assignmentsOf(fields);
        // The parameter record is looked up only when fields were given, so a command without
        // parameters still runs when called with none; giving it a field raises the "has no
        // parameters" error from recordOf.
        if (!values.empty()) {
            const BoundRecord record = recordOf(menuPath, id);
            if (auto error = record.table->validate(record.record, values)) throw py::value_error(*error);
        }
        execute([&] { session_.runMenuCommand(menuPath, values); });
    }

    // Writes into the command's parameter record and runs nothing. Unlike run it does not ask for
    // an operation, so a path that has only a record is accepted too.
    void set(const std::string& menuPath, const py::kwargs& fields)
    {
        const BoundRecord record = recordOf(menuPath, commandId(menuPath));
        if (auto error = record.table->assign(record.record, assignmentsOf(fields))) throw py::value_error(*error);
    }

    py::list fields(const std::string& menuPath)
    {
        const BoundRecord record = recordOf(menuPath, commandId(menuPath));
        py::list out;
        for (const ParameterField& f : record.table->fields) {
            py::dict d;
            d["name"] = f.name;
            d["kind"] = fieldKindName(f.kind);
            d["default"] = f.defaultText;
            d["value"] = f.read(record.record);
            // A bound that the field does not have is given as None, so that a caller can tell it
            // from a bound of 0.
            d["minimum"] = f.minimum ? py::object(py::float_(*f.minimum)) : py::object(py::none());
            d["maximum"] = f.maximum ? py::object(py::float_(*f.maximum)) : py::object(py::none());
            std::vector<std::string> items;
            // Empty option texts are left out, so a position in items need not be the position in
            // the field's options: "A", "", "B" is listed as A, B.
            for (const std::string& o : f.options)
                if (!o.empty()) items.push_back(o);
            d["items"] = items;
            d["enabled"] = f.enabled;
            out.append(d);
        }
        return out;
    }

    // A Vec3f is three consecutive floats, so the vertex array can be copied as N rows of 3
    // starting at the first x. Vertex slots that no face uses are included, which keeps row i the
    // vertex that the faces call i.
    py::array_t<float> vertices(bool normalised) const
    {
        const TriangleMesh& m = mesh();
        if (normalised) return copyOf(&m.vertices.data()->x, m.vertices.size(), 3);
        // A separate array made for this call; it has to outlive the copy below, which reads from
        // it.
        const Vec3fArray file = fileCoordinates(m);
        return copyOf(&file.data()->x, file.size(), 3);
    }

    // Each Face is a std::array of three ints, so the slots lie in memory as F rows of 3. Deleted
    // slots are copied as well, so row numbers stay face slot numbers.
    py::array_t<int> faces() const
    {
        const TriangleMesh& m = mesh();
        return copyOf(m.faces.data()->data(), m.faces.size(), 3);
    }

    py::array_t<int> vertexKind() const
    {
        const TriangleMesh& m = mesh();
        // VertexKind has int as its underlying type, so its values can be copied out as ints
        // without converting them one by one. The length is that of the stored array, which is
        // empty until connectivity has been built.
        return copyOf(reinterpret_cast<const int*>(m.vertexKind.data()), m.vertexKind.size(), 1);
    }

    py::array attribute(const std::string& name)
    {
        AttributeData data;
        try {
            // Any failure of the lookup becomes ValueError with its own text. The lookup runs with
            // the interpreter held; only the copy in arrayOf releases it.
            data = session_.attribute(name);
        } catch (const std::exception& e) {
            throw py::value_error(e.what());
        }
        return arrayOf(data);
    }

    // Builds a mesh from two numpy arrays and gives it to a new Document. The forcecast flags let
    // pybind11 convert other element types and layouts to row-major doubles and 64-bit integers
    // first, so the loops below deal with one type each.
    static std::unique_ptr<Document> fromArrays(py::array_t<double, py::array::c_style | py::array::forcecast> points,
                                                py::array_t<long long, py::array::c_style | py::array::forcecast> triangles)
    {
        if (points.ndim() != 2 || points.shape(1) != 3) throw py::value_error("vertices must be an array of shape (N, 3)");
        if (triangles.ndim() != 2 || triangles.shape(1) != 3) throw py::value_error("faces must be an array of shape (F, 3)");
        // Slot counts and vertex indices are int throughout the mesh, so the row counts must fit
        // before they are narrowed below.
        if (points.shape(0) > std::numeric_limits<int>::max() || triangles.shape(0) > std::numeric_limits<int>::max())
            throw py::value_error("too many vertices or faces");
        auto mesh = std::make_unique<TriangleMesh>();
        const int n = static_cast<int>(points.shape(0));
        const int f = static_cast<int>(triangles.shape(0));
        // These accessors read the array memory directly, without bounds checks and without the
        // interpreter, which is what allows the loops to run with it released. The shape checks
        // above keep every index used below in range.
        auto p = points.unchecked<2>();
        auto t = triangles.unchecked<2>();
        {
            py::gil_scoped_release release;
            // The new slots hold unwritten values until the loop has filled them, so nothing may
            // read the positions before it ends.
            std::span<Vec3f> v = mesh->setVertexCount(n);
            for (int i = 0; i < n; ++i) {
                v[i] = {static_cast<float>(p(i, 0)), static_cast<float>(p(i, 1)), static_cast<float>(p(i, 2))};
                // Tested after the conversion to float, because a double such as 1e39 is finite
                // but exceeds the float range of about 3.4e38.
                if (!std::isfinite(v[i].x) || !std::isfinite(v[i].y) || !std::isfinite(v[i].z)) {
                    // Unwinding destroys this guard first and the outer release after it, so the
                    // interpreter is held again by the time pybind11 turns the exception into a
                    // Python error. The half-filled mesh is freed by its unique_ptr.
                    py::gil_scoped_acquire gil;
                    throw py::value_error("vertex " + std::to_string(i) + " is not finite in single precision");
                }
            }
            std::span<Face> faces = mesh->setFaceCount(f);
            for (int i = 0; i < f; ++i) {
                Face& face = faces[i];
                for (int k = 0; k < 3; ++k) {
                    const long long index = t(i, k);
                    // Compared as a 64-bit value before narrowing: 4294967296 cast straight to int
                    // would usually become 0 and name a real vertex.
                    face[k] = index >= 0 && index < n ? static_cast<int>(index) : -1;
                }
                // One bad corner deletes the whole face. With 4 vertices, (0, 1, 7) first becomes
                // (0, 1, -1), which isLive would still count as live since it looks at corner 0
                // only; setting all three to -1 prevents that. The slot stays, so face i is still
                // input row i.
                if (face[0] < 0 || face[1] < 0 || face[2] < 0) face = {-1, -1, -1};
            }
            // Normalizing comes first because it changes positions, and every such change renews
            // the geometry stamp; connectivity built earlier would then no longer count as
            // current.
            mesh->normalize();
            mesh->buildConnectivity();
            mesh->buildFaceNeighbours();
        }
        auto document = std::make_unique<Document>();
        document->session_.doc.adoptMesh(std::move(mesh));
        return document;
    }

    std::vector<std::string> commands() const { return menuCommandPaths(); }

    // Declared before session_, and so destroyed after it, because the session points to it. It is
    // public for the on_progress property, which reads and replaces its callback.
    PythonProgress progress_;

private:
    // The one place where a missing mesh is turned into ValueError for the array getters. The
    // reference is good only while the session keeps this mesh, so callers copy from it at once
    // and do not store it.
    const TriangleMesh& mesh() const
    {
        if (!session_.doc.mesh) throw py::value_error("the document has no mesh: open one first");
        return *session_.doc.mesh;
    }

    static int commandId(const std::string& menuPath)
    {
        const auto id = commandAtMenuPath(menuPath);
        if (!id) throw py::value_error("unknown menu command \"" + menuPath + "\" (see commands())");
        return *id;
    }

    // Pairs the table describing a command's fields with the record they are read from and written
    // to. The pair is returned by value but still refers to the document's own record, which is
    // why an assignment made through it in set is seen by later calls.
    BoundRecord recordOf(const std::string& menuPath, int id)
    {
        const auto record = session_.doc.recordOf(id);
        if (!record) throw py::value_error("\"" + menuPath + "\" has no parameters");
        return *record;
    }

    static py::object finiteOrNone(double value)
    {
        return std::isfinite(value) ? py::object(py::float_(value)) : py::object(py::none());
    }

    // Absent as a whole gives None; otherwise each component is judged on its own, so (1, NaN, 2)
    // becomes [1.0, None, 2.0].
    template <typename Value>
    static py::object finiteOrNone(const std::optional<std::array<Value, 3>>& v)
    {
        if (!v) return py::none();
        py::list out;
        for (Value x : *v) out.append(finiteOrNone(static_cast<double>(x)));
        return out;
    }

    // Runs one session operation with the interpreter released; its failure
    // becomes OSError for files, RuntimeError otherwise, and an error raised
    // by the progress callback is raised again.
    template <typename Operation>
    void execute(Operation&& operation)
    {
        // Held outside the released block, so that Python errors are raised only after the
        // interpreter has been taken back.
        std::optional<SessionError> error;
        {
            py::gil_scoped_release release;
            try {
                operation();
            } catch (const SessionError& e) {
                // Stored whole because its kind decides below between OSError and RuntimeError;
                // other exceptions bring only their text.
                error = e;
            } catch (const std::exception& e) {
                error = SessionError(e.what());
            }
        }
        // Looked at before error, since an exception in the callback also stops the operation and
        // may surface there as a second failure. The caller then gets the original Python
        // exception rather than a message about the interruption.
        if (progress_.failure) {
            py::error_already_set failure = std::move(*progress_.failure);
            // Cleared before throwing, or the next command on this document would raise the same
            // exception again.
            progress_.failure.reset();
            throw failure;
        }
        if (!error) return;
        if (error->kind == SessionError::Kind::File) {
            PyErr_SetString(PyExc_OSError, error->what());
            // The constructor picks up the Python error set on the line above, and pybind11 hands
            // it on to the caller as OSError.
            throw py::error_already_set();
        }
        throw std::runtime_error(error->what());
    }

    Session session_;
};

} // namespace

} // namespace polyfold::python

using polyfold::python::Document;

// Runs when the module is imported. The calls ahead of the class registration affect every
// Document, so they come before Python can create one. pybind11 translates the C++ exceptions
// leaving the bound methods: py::value_error to ValueError and std::runtime_error to RuntimeError.
PYBIND11_MODULE(polyfold, module)
{
    using namespace polyfold;
    module.doc() = "Polyfold: geometry processing on triangle meshes. A Document holds one mesh and runs the "
                   "menu commands of the desktop app and of polyfold-batch, with the dialogs' fields as keyword "
                   "arguments.";
    setSolverProgressStream(nullptr);
    // The thread setting is read at import, so that a warning about it comes first.
    threadCount();

    py::class_<Document>(module, "Document",
                         "One mesh and the commands that act on it. Arrays returned are copies of the mesh's "
                         "own storage, taken when asked for.")
        .def(py::init<>(), "An empty document without a mesh.")
        .def_static("from_arrays", &Document::fromArrays, py::arg("vertices"), py::arg("faces"),
                    "A document whose mesh is made from an (N, 3) array of positions and an (F, 3) array of vertex "
                    "indices, normalised as a file read is. Faces with an index out of range are dropped.")
        .def("open", &Document::open, py::arg("path"),
             "Reads a mesh file (ply2, plyR, ply, data, obj, off, stl by extension). Raises OSError with the "
             "reader's message; the current mesh is then kept.")
        .def("save", &Document::save, py::arg("path"),
             "Writes the mesh in its file coordinates (ply2, plyR, ply, obj, off by extension; none gives .ply2). "
             "Raises OSError; an existing file is then left as it was.")
        .def("undo", &Document::undo, "Restores the geometry before the last editing command (one level).")
        .def("info", &Document::info,
             "The batch tool's info summary as a dict: usedVertices, liveFaces, vertexSlots, faceSlots, interior, "
             "boundary, nonManifold, boundaryEdges, components, boundaryLoops, boxMin, boxMax, extent, "
             "signedVolume (the box of the used vertices, its extent and the volume in file units), fileScale, "
             "normalisationBoxMin, normalisationBoxMax (how working coordinates map to file ones), displayMode, "
             "hasUndo.")
        .def("render", &Document::render, py::arg("path"), py::arg("width") = 800, py::arg("height") = 600,
             "Draws the current display mode headlessly into a PNG file. Render from one thread at a time.")
        .def("histogram", &Document::histogram, py::arg("path"),
             "Writes the histogram window's picture (.png) or its bins (.csv).")
        .def("pick", &Document::pick, py::arg("x"), py::arg("y"),
             "A double-click at pixel (x, y) of a view of the last render size.")
        .def("run", &Document::run, py::arg("menu_path"),
             "Runs a menu command, e.g. run(\"Edit/Smoothing/Shape\", Method=\"Laplacian Flow\", Iteration=10). "
             "Fields are named by their labels as fields(menu_path) lists them (use **{...} for labels that are "
             "not identifiers). A bad label, value or item raises ValueError before anything changes; a failing "
             "command raises RuntimeError after the mesh was restored. Releases the interpreter while it runs.")
        .def("set", &Document::set, py::arg("menu_path"),
             "Sets a command's dialog fields without running it (for nested dialogs).")
        .def("commands", &Document::commands, "The menu paths of every command that has an operation.")
        .def("fields", &Document::fields, py::arg("menu_path"),
             "The fields of a command's dialog: name, kind, default, current value, minimum, maximum, items, "
             "enabled.")
        .def("vertices", &Document::vertices, py::arg("normalised") = false,
             "The vertex positions as a float32 (N, 3) array: in file coordinates, or in the normalised working "
             "coordinates (largest extent 20, centred) with normalised=True.")
        .def_property_readonly("faces", &Document::faces, "The faces as an int32 (F, 3) array; a deleted face holds -1.")
        .def_property_readonly("vertex_kind", &Document::vertexKind,
                               "Per vertex: 0 interior, 1 boundary, 2 non-manifold (int32).")
        .def("attribute", &Document::attribute, py::arg("name"),
             "An attribute by its batch export name (maxCurvature, minDirection, edgeCurvature, ...) as an array "
             "of its stored type (strokes: rows stroke, family 0 max / 1 min, sample, face, b1, b2), in the units "
             "polyfold-batch --help lists: vertices in file coordinates, workingVertices in working ones, "
             "curvatures per working unit; ValueError when it is unknown or not computed.")
        .def_property(
            "on_progress", [](const Document& d) { return d.progress_.callback; },
            [](Document& d, py::object f) { d.progress_.callback = std::move(f); },
            "None, or a callable f(position, lower, upper) called after every batch of a long command; an "
            "exception it raises stops the command, which restores the mesh, and is raised again.");
}
