/*
 * Copies a mesh's faces and attributes into NumPy arrays that no longer depend on the mesh's
 * memory. Deleted faces keep their slots in the mesh but get no row here, so LiveFaces maps slots
 * to rows and back. attributeArray copies first, then renumbers face slots held as values, then
 * scales to the units asked for, so that the later steps work on the copy alone. unitOf picks its
 * text by the same conversionOf, which keeps the label and the scaling in step.
 */
#include "python/src/MeshArrays.h"

#include "mesh/Parallel.h"

#include <cstring>
#include <stdexcept>
#include <string_view>

namespace py = pybind11;

namespace polyfold::python {

// A negative first index marks a deleted face. With slot 1 of three deleted, slots becomes {0, 2}
// and rows becomes {0, -1, 1}. When none is deleted, both tables stay unfilled and slot numbers
// serve as row numbers.
LiveFaces::LiveFaces(const TriangleMesh& mesh)
{
    std::size_t deleted = 0;
    for (const Face& f : mesh.faces) deleted += f[0] < 0;
    if (deleted == 0) return;
    compact = true;
    rows.assign(mesh.faces.size(), -1);
    slots.reserve(mesh.faces.size() - deleted);
    for (std::size_t f = 0; f < mesh.faces.size(); ++f) {
        if (mesh.faces[f][0] < 0) continue;
        rows[f] = static_cast<int>(slots.size());
        slots.push_back(static_cast<int>(f));
    }
}

namespace {

py::array newArray(const py::dtype& type, std::size_t rows, std::size_t columns)
{
    const auto r = static_cast<py::ssize_t>(rows), c = static_cast<py::ssize_t>(columns);
    // A single column gives shape (n,) instead of (n, 1); three columns give (n, 3).
    return columns == 1 ? py::array(type, std::vector<py::ssize_t>{r}) : py::array(type, std::vector<py::ssize_t>{r, c});
}

// `rows` records of `rowBytes` bytes each from `data`; with `live`, only the
// rows of live faces. Copied with the interpreter released.
py::array copyRows(const py::dtype& type, const void* data, std::size_t rows, std::size_t columns,
                   const LiveFaces* live = nullptr)
{
    const bool compact = live && !live->allLive();
    py::array out = newArray(type, compact ? live->slots.size() : rows, columns);
    const std::size_t rowBytes = columns * static_cast<std::size_t>(type.itemsize());
    // Both pointers are taken while the interpreter lock is held; the copy below needs nothing but
    // raw memory.
    auto* to = static_cast<char*>(out.mutable_data());
    const auto* from = static_cast<const char*>(data);
    py::gil_scoped_release release;
    if (!compact) {
        // An empty source may have a null pointer, which memcpy does not allow even for zero
        // bytes.
        if (rows != 0 && rowBytes != 0) std::memcpy(to, from, rows * rowBytes);
    } else {
        // With slots {0, 2} and 12-byte rows, row 1 is read from byte 24 and written at byte 12.
        for (std::size_t i = 0; i < live->slots.size(); ++i)
            std::memcpy(to + i * rowBytes, from + static_cast<std::size_t>(live->slots[i]) * rowBytes, rowBytes);
    }
    return out;
}

py::dtype dtypeOf(AttributeType type)
{
    switch (type) {
    case AttributeType::Float64: return py::dtype::of<double>();
    case AttributeType::Float32: return py::dtype::of<float>();
    case AttributeType::Int32: return py::dtype::of<int>();
    }
    return py::dtype::of<double>();
}

// How an attribute's stored values become file or working units, read from
// its unit: lengths and curvatures are scaled; positions stay in the
// coordinates their name says (vertices, workingVertices).
enum class Conversion { None, FilePosition, FileLength, InverseLength, InverseArea };

Conversion conversionOf(const AttributeRow& row)
{
    const std::string_view unit = row.unit;
    // The longer text must be tested first, because it also starts with "1 / working unit" and
    // would be taken for a length.
    if (unit.starts_with("1 / working unit squared")) return Conversion::InverseArea;
    if (unit.starts_with("1 / working unit")) return Conversion::InverseLength;
    // The unit text is the same for both, so three columns are what marks a position.
    if (unit.starts_with("file units")) return row.columns == 3 ? Conversion::FilePosition : Conversion::FileLength;
    return Conversion::None;
}

template <typename T>
void divide(py::array& values, double divisor)
{
    T* p = static_cast<T*>(values.mutable_data());
    const auto n = static_cast<std::size_t>(values.size());
    py::gil_scoped_release release;
    // The division is done in double and narrowed to T afterwards.
    parallelFor(n, [&](std::size_t i) { p[i] = static_cast<T>(p[i] / divisor); });
}

// Int32 values match neither case and stay as they are.
void divide(py::array& values, AttributeType type, double divisor)
{
    if (type == AttributeType::Float64) divide<double>(values, divisor);
    if (type == AttributeType::Float32) divide<float>(values, divisor);
}

// Face slots held as values (a face's neighbours, a stroke sample's face in
// its fourth column) become rows of the live faces.
template <typename T>
void slotsToRows(py::array& values, const LiveFaces& live, std::size_t column, std::size_t columns)
{
    T* p = static_cast<T*>(values.mutable_data());
    const auto n = static_cast<std::size_t>(values.size());
    // Walks the flat array one column at a time: column 3 of 6 visits elements 3, 9, 15 and so on.
    // The cast to int and back lets slots stored as doubles use the same lookup.
    for (std::size_t i = column; i < n; i += columns) p[i] = static_cast<T>(live.rowOf(static_cast<int>(p[i])));
}

// An attribute whose values are face slots has to be named here, or its numbers would still mean
// slots after deleted faces have been dropped.
bool holdsFaceNumbers(const AttributeRow& row)
{
    const std::string_view name = row.name;
    return name == "faceNeighbours" || name == "strokes";
}

void faceNumbersToRows(const AttributeRow& row, py::array& values, const LiveFaces& live)
{
    if (live.allLive()) return;
    // Three columns are neighbours stored as int, each one a face; otherwise rows are six doubles
    // with the face in the fourth. The template type must match the stored type, since the data is
    // reached through a cast pointer.
    if (row.columns == 3)
        for (std::size_t k = 0; k < 3; ++k) slotsToRows<int>(values, live, k, 3);
    else
        slotsToRows<double>(values, live, 3, 6);
}

} // namespace

py::array_t<int> faceArray(const TriangleMesh& mesh, const LiveFaces& live)
{
    // Reads the faces as packed rows of three int, so Face must keep that layout.
    return copyRows(py::dtype::of<int>(), mesh.faces.data(), mesh.faces.size(), 3, &live);
}

py::array_t<int> faceIdArray(const TriangleMesh& mesh, const LiveFaces& live)
{
    // The slots table is unfilled in this case, so the numbers 0 to n-1 are written out directly.
    if (live.allLive()) {
        py::array_t<int> ids(static_cast<py::ssize_t>(mesh.faces.size()));
        int* p = ids.mutable_data();
        for (std::size_t f = 0; f < mesh.faces.size(); ++f) p[f] = static_cast<int>(f);
        return ids;
    }
    return copyRows(py::dtype::of<int>(), live.slots.data(), live.slots.size(), 1);
}

py::array attributeArray(const TriangleMesh& mesh, const AttributeRow& row, const AttributeData& data,
                         bool fileUnits)
{
    const bool perFace = row.element == AttributeElement::Face || row.element == AttributeElement::FaceEdge;
    py::array out;
    if (perFace || holdsFaceNumbers(row)) {
        // Rows are picked by slot number, so the data needs one row for every slot, deleted ones
        // included; with fewer, the copy would read past its end.
        if (perFace && data.rows != mesh.faces.size())
            throw std::runtime_error(std::string(row.name) + " has " + std::to_string(data.rows) + " rows for " +
                                     std::to_string(mesh.faces.size()) + " face slots");
        const LiveFaces live(mesh);
        // Only per-face data loses rows. Other data that merely holds face numbers keeps all its
        // rows and has those numbers changed.
        out = copyRows(dtypeOf(data.type), data.values, data.rows, data.columns, perFace ? &live : nullptr);
        if (holdsFaceNumbers(row)) faceNumbersToRows(row, out, live);
    } else {
        out = copyRows(dtypeOf(data.type), data.values, data.rows, data.columns);
    }
    // A file length is the working length times this scale. At scale 2, a file length of 10
    // becomes 5 working units, and a curvature of 0.5 becomes 0.25 per file unit, or 0.125 when it
    // is per unit squared.
    const double scale = mesh.fileScale;
    switch (conversionOf(row)) {
    case Conversion::None: break;
    case Conversion::FilePosition:
        // Positions are not rescaled here, so a request for working units is refused instead of
        // returning file coordinates under the wrong label.
        if (!fileUnits)
            throw py::value_error(std::string(row.name) + " are in file coordinates only" +
                                  (row.element == AttributeElement::Vertex ? " (workingVertices: working ones)" : ""));
        break;
    case Conversion::FileLength:
        if (!fileUnits) divide(out, data.type, scale);
        break;
    case Conversion::InverseLength:
        if (fileUnits) divide(out, data.type, scale);
        break;
    case Conversion::InverseArea:
        if (fileUnits) divide(out, data.type, scale * scale);
        break;
    }
    return out;
}

std::string unitOf(const AttributeRow& row, bool fileUnits)
{
    const char* units = fileUnits ? "file" : "working";
    switch (conversionOf(row)) {
    case Conversion::None: return row.unit;
    // Does not depend on fileUnits, because attributeArray refuses positions in working units.
    case Conversion::FilePosition: return "file coordinates";
    case Conversion::FileLength: return std::string(units) + " units";
    case Conversion::InverseLength: return std::string("1 / ") + units + " unit";
    case Conversion::InverseArea: return std::string("1 / ") + units + " unit squared";
    }
    return row.unit;
}

} // namespace polyfold::python
