#include "python/src/MeshArrays.h"

#include "app/batch/MeshReport.h"
#include "app/core/ScalarFields.h"
#include "mesh/LineGraph.h"

#include <cstring>
#include <map>
#include <type_traits>

namespace py = pybind11;

namespace polyfold::python {

LiveFaces::LiveFaces(const TriangleMesh& mesh)
{
    for (const Face& f : mesh.faces) deleted += f[0] < 0;
    if (deleted == 0) return;
    rows.assign(mesh.faces.size(), -1);
    slots.reserve(mesh.faces.size() - static_cast<std::size_t>(deleted));
    for (std::size_t f = 0; f < mesh.faces.size(); ++f) {
        if (mesh.faces[f][0] < 0) continue;
        rows[f] = static_cast<int>(slots.size());
        slots.push_back(static_cast<int>(f));
    }
}

namespace {

template <typename T>
py::array_t<T> newArray(std::size_t rows, std::size_t columns)
{
    const auto r = static_cast<py::ssize_t>(rows), c = static_cast<py::ssize_t>(columns);
    return columns == 1 ? py::array_t<T>({r}) : py::array_t<T>({r, c});
}

// `rows` records of `columns` values of T starting at `data`; with `live`,
// only the rows of live faces.
template <typename T>
py::array_t<T> copyRows(const T* data, std::size_t rows, std::size_t columns, const LiveFaces* live = nullptr)
{
    const bool compact = live && !live->allLive();
    py::array_t<T> out = newArray<T>(compact ? live->slots.size() : rows, columns);
    T* to = out.mutable_data();
    {
        py::gil_scoped_release release;
        if (!compact) {
            if (rows * columns != 0) std::memcpy(to, data, rows * columns * sizeof(T));
        } else {
            for (std::size_t i = 0; i < live->slots.size(); ++i)
                std::memcpy(to + i * columns, data + static_cast<std::size_t>(live->slots[i]) * columns,
                            columns * sizeof(T));
        }
    }
    return out;
}

// An array of fixed-size records of one scalar type (Vec3f, std::array<int, 3>...).
template <typename Scalar, typename Records>
py::array_t<Scalar> copyRecords(const Records& records, const LiveFaces* live = nullptr)
{
    using Record = std::remove_cvref_t<decltype(*records.data())>;
    static_assert(sizeof(Record) % sizeof(Scalar) == 0);
    return copyRows(reinterpret_cast<const Scalar*>(records.data()), records.size(), sizeof(Record) / sizeof(Scalar),
                    live);
}

template <typename T>
void divideInPlace(py::array_t<T>& values, double divisor)
{
    T* p = values.mutable_data();
    const auto n = static_cast<std::size_t>(values.size());
    py::gil_scoped_release release;
    for (std::size_t i = 0; i < n; ++i) p[i] = static_cast<T>(p[i] / divisor);
}

// Face slot numbers stored as values become rows of the live faces.
void slotsToRows(py::array_t<int>& values, const LiveFaces& live)
{
    if (live.allLive()) return;
    int* p = values.mutable_data();
    for (py::ssize_t i = 0; i < values.size(); ++i) p[i] = live.rowOf(p[i]);
}

// One row per stroke sample: stroke, family (0 maximal, 1 minimal), sample,
// face row, b1, b2, the maximal family of a stroke before its minimal one.
py::array_t<double> strokeTable(const TriangleMesh& m, const LiveFaces& live)
{
    std::vector<double> values;
    for (std::size_t s = 0; s < m.maxStrokes.size() && s < m.minStrokes.size(); ++s)
        for (const std::vector<StrokeSample>* family : {&m.maxStrokes[s], &m.minStrokes[s]})
            for (std::size_t j = 0; j < family->size(); ++j) {
                const StrokeSample& sample = (*family)[j];
                values.insert(values.end(), {static_cast<double>(s), family == &m.maxStrokes[s] ? 0.0 : 1.0,
                                             static_cast<double>(j), static_cast<double>(live.rowOf(sample.face)),
                                             sample.b1, sample.b2});
            }
    return copyRows(values.data(), values.size() / 6, 6);
}

py::array_t<int> lineGraphArray(const std::vector<PairList>& graph)
{
    std::vector<int> ends;
    for (const auto& [u, w] : lineGraphEdges(graph)) ends.insert(ends.end(), {u, w});
    return copyRows(ends.data(), ends.size() / 2, 2);
}

// How an attribute's working-coordinate values become file units.
enum class Scale { None, Position, FileLength, InverseLength };

struct AttributeRow {
    const char* element;
    const char* dtype;
    int columns;
    const char* units;
    Scale scale;
    bool (*present)(const CPolyfoldDoc& doc);
    py::array (*copy)(const CPolyfoldDoc& doc, const LiveFaces& live);
};

bool always(const CPolyfoldDoc&) { return true; }

template <auto Member>
bool filled(const CPolyfoldDoc& doc)
{
    return !((*doc.mesh).*Member).empty();
}

template <auto Member>
bool lineGraphPresent(const CPolyfoldDoc& doc)
{
    return ((*doc.mesh).*Member).size() == static_cast<std::size_t>(doc.mesh->vertexCount);
}

const std::map<std::string, AttributeRow>& attributeRows()
{
    using M = TriangleMesh;
    static const std::map<std::string, AttributeRow> rows = {
        {"vertices", {"vertex", "float32", 3, "file coordinates", Scale::Position, always,
                      [](const CPolyfoldDoc& d, const LiveFaces&) -> py::array { return vertexArray(*d.mesh, false); }}},
        {"faces", {"face", "int32", 3, "vertex indices", Scale::None, always,
                   [](const CPolyfoldDoc& d, const LiveFaces& l) -> py::array { return faceArray(*d.mesh, l); }}},
        {"vertexKind", {"vertex", "int32", 1, "0 interior, 1 boundary, 2 non-manifold", Scale::None, always,
                        [](const CPolyfoldDoc& d, const LiveFaces&) -> py::array {
                            return copyRecords<int>(d.mesh->vertexKind);
                        }}},
        {"vertexNormals", {"vertex", "float32", 3, "unit vectors", Scale::None, filled<&M::vertexNormals>,
                           [](const CPolyfoldDoc& d, const LiveFaces&) -> py::array {
                               return copyRecords<float>(d.mesh->vertexNormals);
                           }}},
        {"faceNormals", {"face", "float32", 3, "unit vectors", Scale::None, filled<&M::faceNormals>,
                         [](const CPolyfoldDoc& d, const LiveFaces& l) -> py::array {
                             return copyRecords<float>(d.mesh->faceNormals, &l);
                         }}},
        {"faceNeighbours", {"face", "int32", 3, "face rows across edges 0, 1, 2 (-1: none)", Scale::None,
                            filled<&M::faceNeighbours>,
                            [](const CPolyfoldDoc& d, const LiveFaces& l) -> py::array {
                                py::array_t<int> a = copyRecords<int>(d.mesh->faceNeighbours, &l);
                                slotsToRows(a, l);
                                return a;
                            }}},
        {"maxCurvature", {"vertex", "float64", 1, "1/length", Scale::InverseLength, filled<&M::maxCurvature>,
                          [](const CPolyfoldDoc& d, const LiveFaces&) -> py::array {
                              return copyRecords<double>(d.mesh->maxCurvature);
                          }}},
        {"minCurvature", {"vertex", "float64", 1, "1/length", Scale::InverseLength, filled<&M::minCurvature>,
                          [](const CPolyfoldDoc& d, const LiveFaces&) -> py::array {
                              return copyRecords<double>(d.mesh->minCurvature);
                          }}},
        {"maxDirection", {"vertex", "float64", 3, "unit vectors", Scale::None, filled<&M::maxDirection>,
                          [](const CPolyfoldDoc& d, const LiveFaces&) -> py::array {
                              return copyRecords<double>(d.mesh->maxDirection);
                          }}},
        {"minDirection", {"vertex", "float64", 3, "unit vectors", Scale::None, filled<&M::minDirection>,
                          [](const CPolyfoldDoc& d, const LiveFaces&) -> py::array {
                              return copyRecords<double>(d.mesh->minDirection);
                          }}},
        {"ridgeDirection", {"vertex", "float64", 3, "unit vectors", Scale::None, filled<&M::ridgeDirection>,
                            [](const CPolyfoldDoc& d, const LiveFaces&) -> py::array {
                                return copyRecords<double>(d.mesh->ridgeDirection);
                            }}},
        {"ravineDirection", {"vertex", "float64", 3, "unit vectors", Scale::None, filled<&M::ravineDirection>,
                             [](const CPolyfoldDoc& d, const LiveFaces&) -> py::array {
                                 return copyRecords<double>(d.mesh->ravineDirection);
                             }}},
        {"edgeCurvature", {"face", "float64", 3, "1/length, per edge 0, 1, 2", Scale::InverseLength,
                           filled<&M::edgeCurvature>,
                           [](const CPolyfoldDoc& d, const LiveFaces& l) -> py::array {
                               return copyRecords<double>(d.mesh->edgeCurvature, &l);
                           }}},
        {"ridgeMark", {"vertex", "int32", 1, "0 or 1", Scale::None, filled<&M::ridgeMark>,
                       [](const CPolyfoldDoc& d, const LiveFaces&) -> py::array {
                           return copyRecords<int>(d.mesh->ridgeMark);
                       }}},
        {"ravineMark", {"vertex", "int32", 1, "0 or 1", Scale::None, filled<&M::ravineMark>,
                        [](const CPolyfoldDoc& d, const LiveFaces&) -> py::array {
                            return copyRecords<int>(d.mesh->ravineMark);
                        }}},
        {"ridgeLines", {"line edge", "int32", 2, "vertex indices u < w", Scale::None, lineGraphPresent<&M::ridgeLines>,
                        [](const CPolyfoldDoc& d, const LiveFaces&) -> py::array {
                            return lineGraphArray(d.mesh->ridgeLines);
                        }}},
        {"ravineLines", {"line edge", "int32", 2, "vertex indices u < w", Scale::None,
                         lineGraphPresent<&M::ravineLines>,
                         [](const CPolyfoldDoc& d, const LiveFaces&) -> py::array {
                             return lineGraphArray(d.mesh->ravineLines);
                         }}},
        {"creaseLines", {"line edge", "int32", 2, "vertex indices u < w", Scale::None,
                         [](const CPolyfoldDoc& d) { return lineGraphOf(d, "creaseLines")->size() ==
                                                            static_cast<std::size_t>(d.mesh->vertexCount); },
                         [](const CPolyfoldDoc& d, const LiveFaces&) -> py::array {
                             return lineGraphArray(*lineGraphOf(d, "creaseLines"));
                         }}},
        {"regionLabels", {"face", "int32", 1, "region label, 0 on the picked face", Scale::None,
                          filled<&M::regionLabels>,
                          [](const CPolyfoldDoc& d, const LiveFaces& l) -> py::array {
                              return copyRecords<int>(d.mesh->regionLabels, &l);
                          }}},
        {"strokeMask", {"face", "int32", 1, "0 or 1", Scale::None, filled<&M::strokeMask>,
                        [](const CPolyfoldDoc& d, const LiveFaces& l) -> py::array {
                            return copyRecords<int>(d.mesh->strokeMask, &l);
                        }}},
        {"strokes", {"stroke sample", "float64", 6, "stroke, family (0 max, 1 min), sample, face row, b1, b2",
                     Scale::None, [](const CPolyfoldDoc& d) { return d.mesh->strokeCount > 0; },
                     [](const CPolyfoldDoc& d, const LiveFaces& l) -> py::array { return strokeTable(*d.mesh, l); }}},
        {"vertexErrors", {"vertex", "float32", 1, "length", Scale::FileLength,
                          [](const CPolyfoldDoc& d) {
                              return d.errorMeter.vertexErrors.size() == static_cast<std::size_t>(d.mesh->vertexCount);
                          },
                          [](const CPolyfoldDoc& d, const LiveFaces&) -> py::array {
                              return copyRecords<float>(d.errorMeter.vertexErrors);
                          }}},
        {"faceErrors", {"face", "float32", 1, "distance of unit normals, 0 to 2", Scale::None,
                        [](const CPolyfoldDoc& d) {
                            return d.errorMeter.faceErrors.size() == static_cast<std::size_t>(d.mesh->faceCount);
                        },
                        [](const CPolyfoldDoc& d, const LiveFaces& l) -> py::array {
                            return copyRecords<float>(d.errorMeter.faceErrors, &l);
                        }}},
    };
    return rows;
}

std::string knownNames()
{
    std::string list;
    for (const auto& [name, row] : attributeRows()) list += (list.empty() ? "" : ", ") + name;
    return list;
}

} // namespace

py::array_t<float> vertexArray(const TriangleMesh& mesh, bool fileUnits)
{
    py::array_t<float> out = copyRecords<float>(mesh.vertices);
    if (!fileUnits) return out;
    Vec3f* p = reinterpret_cast<Vec3f*>(out.mutable_data());
    {
        py::gil_scoped_release release;
        for (std::size_t v = 0; v < mesh.vertices.size(); ++v) p[v] = mesh.toFileCoordinates(p[v]);
    }
    return out;
}

py::array_t<int> faceArray(const TriangleMesh& mesh, const LiveFaces& live)
{
    return copyRecords<int>(mesh.faces, &live);
}

py::array_t<int> faceIdArray(const TriangleMesh& mesh, const LiveFaces& live)
{
    if (!live.allLive()) return copyRows(live.slots.data(), live.slots.size(), 1);
    py::array_t<int> ids = newArray<int>(mesh.faces.size(), 1);
    int* p = ids.mutable_data();
    for (std::size_t f = 0; f < mesh.faces.size(); ++f) p[f] = static_cast<int>(f);
    return ids;
}

py::array attributeArray(const CPolyfoldDoc& doc, const std::string& name, bool fileUnits)
{
    const auto it = attributeRows().find(name);
    if (it == attributeRows().end())
        throw py::value_error("unknown attribute \"" + name + "\"; known: " + knownNames());
    const AttributeRow& row = it->second;
    if (!row.present(doc))
        throw py::value_error("the mesh has no " + name + " (run the command that computes it first)");
    const TriangleMesh& mesh = *doc.mesh;
    if (row.scale == Scale::Position) return vertexArray(mesh, fileUnits);
    py::array values = row.copy(doc, LiveFaces(mesh));
    if (row.scale == Scale::InverseLength && fileUnits) {
        auto doubles = values.cast<py::array_t<double>>();
        divideInPlace(doubles, mesh.fileScale);
    } else if (row.scale == Scale::FileLength && !fileUnits) {
        auto floats = values.cast<py::array_t<float>>();
        divideInPlace(floats, mesh.fileScale);
    }
    return values;
}

py::list attributeList(const CPolyfoldDoc& doc)
{
    py::list out;
    for (const auto& [name, row] : attributeRows()) {
        py::dict d;
        d["name"] = name;
        d["element"] = row.element;
        d["dtype"] = row.dtype;
        d["columns"] = row.columns;
        d["units"] = row.units;
        d["present"] = doc.mesh && row.present(doc);
        out.append(d);
    }
    return out;
}

py::array_t<double> curvatureField(const TriangleMesh& mesh, const std::string& kind, bool fileUnits)
{
    static const std::map<std::string, std::pair<CurvatureField, int>> fields = {
        {"max", {CurvatureField::Max, 1}},     {"min", {CurvatureField::Min, 1}},
        {"mean", {CurvatureField::Mean, 1}},   {"gauss", {CurvatureField::Gauss, 2}},
        {"total", {CurvatureField::Total, 1}},
    };
    const auto it = fields.find(kind);
    if (it == fields.end()) throw py::value_error("no curvature field \"" + kind + "\"");
    if (mesh.maxCurvature.empty()) throw py::value_error("the mesh has no curvature (run a curvature command first)");
    std::vector<double> values;
    {
        py::gil_scoped_release release;
        values = vertexField(mesh, it->second.first);
    }
    py::array_t<double> out = copyRows(values.data(), values.size(), 1);
    if (fileUnits) divideInPlace(out, it->second.second == 2 ? mesh.fileScale * mesh.fileScale : mesh.fileScale);
    return out;
}

} // namespace polyfold::python
