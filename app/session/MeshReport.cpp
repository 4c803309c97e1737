#include "app/session/MeshReport.h"

#include "mesh/FileCoordinates.h"
#include "mesh/MeshTopology.h"
#include "smoothing/SignedVolume.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace polyfold {

namespace {

// JSON has no infinity or NaN: such a value is null.
std::string number(double value)
{
    if (!std::isfinite(value)) return "null";
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.17g", value);
    return buffer;
}

template <typename Value>
std::string triple(const std::optional<std::array<Value, 3>>& v)
{
    if (!v) return "null";
    return "[" + number((*v)[0]) + "," + number((*v)[1]) + "," + number((*v)[2]) + "]";
}

GeometryCounts countGeometry(const TriangleMesh& m)
{
    GeometryCounts c;
    int kinds[3] = {0, 0, 0};
    for (VertexKind k : m.vertexKind) ++kinds[static_cast<int>(k)];
    c.usedVertices = m.countUsedVertices();
    c.liveFaces = m.countLiveFaces();
    c.interior = kinds[static_cast<int>(VertexKind::Interior)];
    c.boundary = kinds[static_cast<int>(VertexKind::Boundary)];
    c.nonManifold = kinds[static_cast<int>(VertexKind::NonManifold)];
    c.boundaryEdges = countBoundaryEdges(m);
    c.components = countComponents(m);
    c.boundaryLoops = countBoundaryLoops(m);
    const Vec3fArray file = fileCoordinates(m);
    c.signedVolume = signedVolume(m, file);
    if (const std::optional<Box> box = usedVertexBox(m, file)) {
        c.boxMin = std::array<float, 3>{box->min.x, box->min.y, box->min.z};
        c.boxMax = std::array<float, 3>{box->max.x, box->max.y, box->max.z};
        c.extent = std::array<double, 3>{double(box->max.x) - box->min.x, double(box->max.y) - box->min.y,
                                         double(box->max.z) - box->min.z};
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
            out += number(static_cast<double>(row[c]));
    }
}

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

std::string edgeRows(const AttributeData& data)
{
    std::string out;
    const int* ends = static_cast<const int*>(data.values);
    for (std::size_t i = 0; i < data.rows; ++i)
        out += std::to_string(ends[2 * i]) + ',' + std::to_string(ends[2 * i + 1]) + '\n';
    return out;
}

std::string strokeRows(const AttributeData& data)
{
    std::string out;
    const double* v = static_cast<const double*>(data.values);
    for (std::size_t i = 0; i < data.rows; ++i, v += 6) {
        out += std::to_string(static_cast<long long>(v[0])) + (v[1] == 0.0 ? ",max," : ",min,") +
               std::to_string(static_cast<long long>(v[2])) + ',' + std::to_string(static_cast<long long>(v[3]));
        out += ',' + number(v[4]) + ',' + number(v[5]) + '\n';
    }
    return out;
}

} // namespace

int countBoundaryEdges(const TriangleMesh& mesh)
{
    std::vector<std::uint64_t> edges;
    edges.reserve(static_cast<std::size_t>(mesh.faceCount) * 3);
    for (const Face& f : mesh.faces) {
        if (f[0] < 0) continue;
        for (int k = 0; k < 3; ++k) {
            const auto [a, b] = std::minmax(f[k], f[(k + 1) % 3]);
            edges.push_back((static_cast<std::uint64_t>(a) << 32) | static_cast<std::uint32_t>(b));
        }
    }
    std::sort(edges.begin(), edges.end());
    int single = 0;
    for (std::size_t i = 0; i < edges.size();) {
        std::size_t j = i;
        while (j < edges.size() && edges[j] == edges[i]) ++j;
        single += j - i == 1;
        i = j;
    }
    return single;
}

MeshInfo meshInfo(const CPolyfoldDoc& doc, InfoCache& cache)
{
    MeshInfo info;
    info.displayMode = static_cast<int>(doc.DisplayMode);
    info.hasUndo = doc.undoMesh != nullptr;
    if (!doc.mesh) return info;
    const TriangleMesh& m = *doc.mesh;
    if (cache.stamp != m.geometryStamp.value()) {
        cache.counts = countGeometry(m);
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

std::string infoJson(const MeshInfo& info)
{
    const GeometryCounts& c = info.counts;
    std::string out = "{";
    out += "\"usedVertices\":" + std::to_string(c.usedVertices);
    out += ",\"liveFaces\":" + std::to_string(c.liveFaces);
    out += ",\"vertexSlots\":" + std::to_string(info.vertexSlots);
    out += ",\"faceSlots\":" + std::to_string(info.faceSlots);
    out += ",\"interior\":" + std::to_string(c.interior);
    out += ",\"boundary\":" + std::to_string(c.boundary);
    out += ",\"nonManifold\":" + std::to_string(c.nonManifold);
    out += ",\"boundaryEdges\":" + std::to_string(c.boundaryEdges);
    out += ",\"components\":" + std::to_string(c.components);
    out += ",\"boundaryLoops\":" + std::to_string(c.boundaryLoops);
    out += ",\"boxMin\":" + triple(c.boxMin);
    out += ",\"boxMax\":" + triple(c.boxMax);
    out += ",\"extent\":" + triple(c.extent);
    out += ",\"signedVolume\":" + number(c.signedVolume);
    out += ",\"fileScale\":" + (info.fileScale ? number(*info.fileScale) : std::string("null"));
    out += ",\"normalisationBoxMin\":" + triple(info.normalisationBoxMin);
    out += ",\"normalisationBoxMax\":" + triple(info.normalisationBoxMax);
    out += ",\"displayMode\":" + std::to_string(info.displayMode);
    out += ",\"hasUndo\":" + std::string(info.hasUndo ? "true" : "false");
    out += "}";
    return out;
}

std::string infoJson(const CPolyfoldDoc& doc)
{
    InfoCache cache;
    return infoJson(meshInfo(doc, cache));
}

std::string attributeCsv(const AttributeRow& row, const AttributeData& data)
{
    if (row.element == AttributeElement::Edge) return edgeRows(data);
    if (row.element == AttributeElement::StrokeSample) return strokeRows(data);
    std::string out;
    out.reserve(data.rows * (8 + 20 * data.columns));
    switch (data.type) {
    case AttributeType::Float32: appendRows<float>(out, data); break;
    case AttributeType::Float64: appendRows<double>(out, data); break;
    case AttributeType::Int32: appendRows<int>(out, data); break;
    }
    return out;
}

} // namespace polyfold
