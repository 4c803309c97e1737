/*
 * Gathers a document's counts into a MeshInfo and turns that record into text, and separately
 * prints attribute values as CSV rows. meshInfo fills the record, infoFields lists it as ordered
 * keys with ready JSON values, and both infoJson and infoColumns work from that list. A key added
 * to infoFields therefore appears in the JSON and in the result table alike. Keys without a value
 * stay in the list, which keeps the table's width the same for every document.
 */
#include "app/session/MeshReport.h"

#include "app/core/MeshSummary.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace polyfold {

namespace {

// The info panel's summary, with the vertex kinds and boundary edges beside it.
GeometryCounts countGeometry(const CPolyfoldDoc& doc)
{
    // The caller must have checked that there is a mesh, as meshInfo does.
    const TriangleMesh& m = *doc.currentMesh();
    const MeshSummary s = summarizeMesh(doc);
    GeometryCounts c;
    // The kind's numeric value is the index, so the array must grow with the enum.
    int kinds[3] = {0, 0, 0};
    for (VertexKind k : m.vertexKind) ++kinds[static_cast<int>(k)];
    c.usedVertices = s.usedVertices;
    c.liveFaces = s.liveFaces;
    c.interior = kinds[static_cast<int>(VertexKind::Interior)];
    c.boundary = kinds[static_cast<int>(VertexKind::Boundary)];
    c.nonManifold = kinds[static_cast<int>(VertexKind::NonManifold)];
    c.boundaryEdges = s.boundaryEdges;
    c.components = s.components;
    c.boundaryLoops = s.boundaryLoops;
    c.signedVolume = s.volume;
    // Without a used vertex the box and extent stay absent and are reported as null.
    if (s.usedVertices > 0) {
        // The corners are narrowed to float but the extent stays double, so it need not equal the
        // difference of the printed corners.
        const auto floats = [](Vec3d v) {
            return std::array<float, 3>{static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.z)};
        };
        c.boxMin = floats(s.boxMin);
        c.boxMax = floats(s.boxMax);
        c.extent = std::array<double, 3>{s.extent.x, s.extent.y, s.extent.z};
    }
    return c;
}

template <typename Value>
void appendValues(std::string& out, const Value* row, std::size_t columns)
{
    for (std::size_t c = 0; c < columns; ++c) {
        out += ',';
        if constexpr (std::is_integral_v<Value>)
            out += std::to_string(row[c]);
        else
            out += jsonNumber(static_cast<double>(row[c]));
    }
}

// Value must be the type data.type names, since the values arrive as an untyped pointer; the
// switch in attributeCsv pairs them. Rows lie one after another, so row i starts at i * columns.
template <typename Value>
void appendRows(std::string& out, const AttributeData& data)
{
    const auto* values = static_cast<const Value*>(data.values);
    for (std::size_t i = 0; i < data.rows; ++i) {
        out += std::to_string(i);
        appendValues(out, values + i * data.columns, data.columns);
        out += '\n';
    }
}

// Reads two ints per row without looking at data.type or data.columns, and writes no index.
std::string edgeRows(const AttributeData& data)
{
    std::string out;
    const int* ends = static_cast<const int*>(data.values);
    for (std::size_t i = 0; i < data.rows; ++i)
        out += std::to_string(ends[2 * i]) + ',' + std::to_string(ends[2 * i + 1]) + '\n';
    return out;
}

// Reads six doubles per sample, without looking at data.type. The whole numbers among them are
// cast so that they print without a fraction or exponent: 3, 0, 7, 12, 0.25, 0.5 becomes
// "3,max,7,12,0.25,0.5".
std::string strokeRows(const AttributeData& data)
{
    std::string out;
    const double* v = static_cast<const double*>(data.values);
    for (std::size_t i = 0; i < data.rows; ++i, v += 6) {
        out += std::to_string(static_cast<long long>(v[0])) + (v[1] == 0.0 ? ",max," : ",min,") +
               std::to_string(static_cast<long long>(v[2])) + ',' + std::to_string(static_cast<long long>(v[3]));
        out += ',' + jsonNumber(v[4]) + ',' + jsonNumber(v[5]) + '\n';
    }
    return out;
}

} // namespace

// JSON has no NaN or infinity, hence null. With 17 digits a double reads back unchanged, at the
// price of texts such as 0.10000000000000001 for 0.1.
std::string jsonNumber(double value)
{
    if (!std::isfinite(value)) return "null";
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.17g", value);
    return buffer;
}

std::vector<std::pair<std::string, std::string>> infoColumns(const MeshInfo& info)
{
    static const char* const corners[] = {"X", "Y", "Z"};
    std::vector<std::pair<std::string, std::string>> columns;
    // The loop runs over field.columns and not over the values, so an absent triple still gives
    // three empty columns. outcomeCells and childRowCells depend on this fixed number.
    for (const InfoField& field : infoFields(info))
        for (int k = 0; k < field.columns; ++k) {
            const std::string name = field.columns == 1 ? field.name : std::string(field.name) + corners[k];
            const std::string value = field.values.empty() ? "" : field.values[static_cast<std::size_t>(k)];
            // A table shows a value that is not finite as an empty cell.
            columns.emplace_back(name, value == "null" ? "" : value);
        }
    return columns;
}

MeshInfo meshInfo(const CPolyfoldDoc& doc, InfoCache& cache)
{
    MeshInfo info;
    info.displayMode = static_cast<int>(doc.displayMode());
    info.hasUndo = doc.undoCopy() != nullptr;
    // The display mode and the undo flag are already set, so they are reported without a mesh too.
    if (!doc.currentMesh()) return info;
    const TriangleMesh& m = *doc.currentMesh();
    // Only the counts are tied to the stamp, as they need a pass over the mesh; the other members
    // are cheap and read anew on each call.
    if (cache.stamp != m.geometryStamp.value()) {
        cache.counts = countGeometry(doc);
        cache.stamp = m.geometryStamp.value();
    }
    info.counts = cache.counts;
    info.vertexSlots = m.vertexCount;
    info.faceSlots = m.faceCount;
    info.fileScale = m.fileScale;
    // None before a vertex was normalised: the initial box has its minimum
    // above its maximum.
    if (m.boxMin[0] <= m.boxMax[0]) {
        info.normalisationBoxMin = std::array<float, 3>{m.boxMin[0], m.boxMin[1], m.boxMin[2]};
        info.normalisationBoxMax = std::array<float, 3>{m.boxMax[0], m.boxMax[1], m.boxMax[2]};
    }
    return info;
}

std::vector<InfoField> infoFields(const MeshInfo& info)
{
    const GeometryCounts& c = info.counts;
    const auto one = [](const char* name, std::string value) { return InfoField{name, 1, {std::move(value)}}; };
    // Takes an optional triple; when it is absent the field keeps its 3 columns but has no values.
    const auto three = [](const char* name, const auto& v) {
        InfoField field{name, 3, {}};
        if (v)
            for (auto x : *v) field.values.push_back(jsonNumber(x));
        return field;
    };
    return {one("usedVertices", std::to_string(c.usedVertices)),
            one("liveFaces", std::to_string(c.liveFaces)),
            one("vertexSlots", std::to_string(info.vertexSlots)),
            one("faceSlots", std::to_string(info.faceSlots)),
            one("interior", std::to_string(c.interior)),
            one("boundary", std::to_string(c.boundary)),
            one("nonManifold", std::to_string(c.nonManifold)),
            one("boundaryEdges", std::to_string(c.boundaryEdges)),
            one("components", std::to_string(c.components)),
            one("boundaryLoops", std::to_string(c.boundaryLoops)),
            three("boxMin", c.boxMin),
            three("boxMax", c.boxMax),
            three("extent", c.extent),
            one("signedVolume", jsonNumber(c.signedVolume)),
            info.fileScale ? one("fileScale", jsonNumber(*info.fileScale)) : InfoField{"fileScale", 1, {}},
            three("normalisationBoxMin", info.normalisationBoxMin),
            three("normalisationBoxMax", info.normalisationBoxMax),
            one("displayMode", std::to_string(info.displayMode)),
            one("hasUndo", info.hasUndo ? "true" : "false")};
}

std::string infoJson(const MeshInfo& info)
{
    std::string out = "{";
    for (const InfoField& field : infoFields(info)) {
        // The opening brace is one character, so a longer text means a key is already there.
        if (out.size() > 1) out += ',';
        out += "\"" + std::string(field.name) + "\":";
        if (field.values.empty()) {
            out += "null";
        } else if (field.columns == 1) {
            // The values are JSON text already and go in without quotes.
            out += field.values[0];
        } else {
            out += '[';
            for (std::size_t i = 0; i < field.values.size(); ++i) out += (i ? "," : "") + field.values[i];
            out += ']';
        }
    }
    return out + "}";
}

std::string infoJson(const CPolyfoldDoc& doc)
{
    // This cache ends with the call; a caller that asks repeatedly saves work by keeping one for
    // meshInfo.
    InfoCache cache;
    return infoJson(meshInfo(doc, cache));
}

std::string attributeCsv(const AttributeRow& row, const AttributeData& data)
{
    // These two have row layouts of their own and must be picked before the type switch, which
    // would print them as plain indexed rows.
    if (row.element == AttributeElement::Edge) return edgeRows(data);
    if (row.element == AttributeElement::StrokeSample) return strokeRows(data);
    std::string out;
    // An estimate to spare reallocations, 68 bytes a row for three columns; longer rows still fit,
    // as the string grows.
    out.reserve(data.rows * (8 + 20 * data.columns));
    switch (data.type) {
    case AttributeType::Float32: appendRows<float>(out, data); break;
    case AttributeType::Float64: appendRows<double>(out, data); break;
    case AttributeType::Int32: appendRows<int>(out, data); break;
    }
    return out;
}

} // namespace polyfold
