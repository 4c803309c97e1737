/*
 * Turns a document and its mesh into text: one JSON object of totals, or the CSV rows of a single
 * named attribute. Three static tables map attribute names to the code that reads them: arrays of
 * the mesh, line graphs, and error lists kept by the document. exportAttribute looks a name up in
 * these tables in turn, checks that the data is present and only then writes it, while
 * exportableAttributes collects its names from the same tables. Floating-point values go through
 * number() in both formats, so they share its precision and its null.
 */
#include "app/batch/MeshReport.h"

#include "mesh/FileCoordinates.h"
#include "mesh/LineGraph.h"
#include "smoothing/SignedVolume.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <stdexcept>

namespace polyfold {

namespace {

// JSON has no infinity or NaN: such a value is null.
std::string number(double value)
{
    if (!std::isfinite(value)) return "null";
    char buffer[40];
    // 17 significant digits let any finite double be read back unchanged. A float is widened
    // first, so 0.1f prints as 0.10000000149011612. The longest result has 24 characters, well
    // within the buffer.
    std::snprintf(buffer, sizeof buffer, "%.17g", value);
    return buffer;
}

std::string triple(const float v[3])
{
    return "[" + number(v[0]) + "," + number(v[1]) + "," + number(v[2]) + "]";
}

std::string triple(Vec3f v) { return triple(&v.x); }

// Writes one line per item, led by its index. The write callback appends the values, each with its
// own leading comma, and must not end the line: item 0 with values 4 and 5 becomes 0,4,5.
template <typename Items, typename Write>
std::string rows(const Items& items, Write write)
{
    std::string out;
    out.reserve(items.size() * 48);
    for (std::size_t i = 0; i < items.size(); ++i) {
        out += std::to_string(i);
        write(out, items[i]);
        out += '\n';
    }
    return out;
}

void appendValue(std::string& out, double value)
{
    out += ',';
    out += number(value);
}

void appendInt(std::string& out, int value)
{
    out += ',';
    out += std::to_string(value);
}

template <typename Vec3Items>
std::string vectorRows(const Vec3Items& items)
{
    return rows(items, [](std::string& out, const auto& v) {
        appendValue(out, v.x);
        appendValue(out, v.y);
        appendValue(out, v.z);
    });
}

std::string intTripleRows(std::span<const std::array<int, 3>> items)
{
    return rows(items, [](std::string& out, const std::array<int, 3>& t) {
        for (int x : t) appendInt(out, x);
    });
}

// One row "stroke,family,sample,face,b1,b2" per stroke sample, the maximal
// family of a stroke before its minimal one.
std::string strokeRows(const TriangleMesh& m)
{
    std::string out;
    // Both families of a stroke share the index s, so the loop stops at the shorter array.
    for (std::size_t s = 0; s < m.maxStrokes.size() && s < m.minStrokes.size(); ++s) {
        for (const auto& [family, samples] : {std::pair{"max", &m.maxStrokes[s]}, std::pair{"min", &m.minStrokes[s]}}) {
            // The sample number restarts for each family: two max samples and one min sample of
            // stroke 0 give rows starting 0,max,0 then 0,max,1 then 0,min,0.
            for (std::size_t j = 0; j < samples->size(); ++j) {
                const StrokeSample& sample = (*samples)[j];
                out += std::to_string(s) + ',' + family + ',' + std::to_string(j);
                appendInt(out, sample.face);
                appendValue(out, sample.b1);
                appendValue(out, sample.b2);
                out += '\n';
            }
        }
    }
    return out;
}

using Exporter = std::function<std::string(const TriangleMesh&)>;

// Maps a name to a writer and a presence test. The writer does not report missing data, as an
// empty array just yields no rows, so the test has to run first. Arrays such as vertexNormals or
// faceNeighbours may be empty when the mesh has no vertices or faces; curvatures, directions,
// marks and labels count as absent whenever they are empty.
const std::map<std::string, std::pair<Exporter, std::function<bool(const TriangleMesh&)>>>& exporters()
{
    static const std::map<std::string, std::pair<Exporter, std::function<bool(const TriangleMesh&)>>> table = {
        {"vertices", {[](const TriangleMesh& m) { return vectorRows(fileCoordinates(m)); }, [](const TriangleMesh&) { return true; }}},
        {"workingVertices", {[](const TriangleMesh& m) { return vectorRows(m.vertices); }, [](const TriangleMesh&) { return true; }}},
        {"faces", {[](const TriangleMesh& m) { return intTripleRows(m.faces); }, [](const TriangleMesh&) { return true; }}},
        {"vertexKind",
         {[](const TriangleMesh& m) { return rows(m.vertexKind, [](std::string& o, VertexKind k) { appendInt(o, static_cast<int>(k)); }); },
          [](const TriangleMesh& m) { return !m.vertexKind.empty() || m.vertexCount == 0; }}},
        {"vertexNormals", {[](const TriangleMesh& m) { return vectorRows(m.vertexNormals); },
                           [](const TriangleMesh& m) { return !m.vertexNormals.empty() || m.vertexCount == 0; }}},
        {"faceNormals", {[](const TriangleMesh& m) { return vectorRows(m.faceNormals); },
                         [](const TriangleMesh& m) { return !m.faceNormals.empty() || m.faceCount == 0; }}},
        {"faceNeighbours", {[](const TriangleMesh& m) { return intTripleRows(m.faceNeighbours); },
                            [](const TriangleMesh& m) { return !m.faceNeighbours.empty() || m.faceCount == 0; }}},
        {"maxCurvature",
         {[](const TriangleMesh& m) { return rows(m.maxCurvature, [](std::string& o, double k) { appendValue(o, k); }); },
          [](const TriangleMesh& m) { return !m.maxCurvature.empty(); }}},
        {"minCurvature",
         {[](const TriangleMesh& m) { return rows(m.minCurvature, [](std::string& o, double k) { appendValue(o, k); }); },
          [](const TriangleMesh& m) { return !m.minCurvature.empty(); }}},
        {"maxDirection", {[](const TriangleMesh& m) { return vectorRows(m.maxDirection); },
                          [](const TriangleMesh& m) { return !m.maxDirection.empty(); }}},
        {"minDirection", {[](const TriangleMesh& m) { return vectorRows(m.minDirection); },
                          [](const TriangleMesh& m) { return !m.minDirection.empty(); }}},
        {"ridgeDirection", {[](const TriangleMesh& m) { return vectorRows(m.ridgeDirection); },
                            [](const TriangleMesh& m) { return !m.ridgeDirection.empty(); }}},
        {"ravineDirection", {[](const TriangleMesh& m) { return vectorRows(m.ravineDirection); },
                             [](const TriangleMesh& m) { return !m.ravineDirection.empty(); }}},
        {"ridgeMark", {[](const TriangleMesh& m) { return rows(m.ridgeMark, appendInt); },
                       [](const TriangleMesh& m) { return !m.ridgeMark.empty(); }}},
        {"ravineMark", {[](const TriangleMesh& m) { return rows(m.ravineMark, appendInt); },
                        [](const TriangleMesh& m) { return !m.ravineMark.empty(); }}},
        {"edgeCurvature",
         {[](const TriangleMesh& m) {
              return rows(m.edgeCurvature, [](std::string& o, const std::array<double, 3>& e) {
                  for (double x : e) appendValue(o, x);
              });
          },
          [](const TriangleMesh& m) { return !m.edgeCurvature.empty(); }}},
        {"regionLabels",
         {[](const TriangleMesh& m) { return rows(m.regionLabels, [](std::string& o, int label) { appendInt(o, label); }); },
          [](const TriangleMesh& m) { return !m.regionLabels.empty(); }}},
        {"strokeMask", {[](const TriangleMesh& m) { return rows(m.strokeMask, appendInt); },
                        [](const TriangleMesh& m) { return !m.strokeMask.empty(); }}},
        {"strokes", {strokeRows, [](const TriangleMesh& m) { return m.strokeCount > 0; }}},
    };
    return table;
}

// Attributes kept by the document beside its mesh: the last measured errors,
// present when they were measured for the current mesh.
using DocumentExporter = std::function<std::string(const CPolyfoldDoc&)>;

std::string floatRows(const std::vector<float>& values)
{
    return rows(values, [](std::string& o, float v) { appendValue(o, v); });
}

// Same shape as exporters(), but the functions take the document, since the error lists live in
// its errorMeter. The presence tests dereference the mesh, so it must exist.
const std::map<std::string, std::pair<DocumentExporter, std::function<bool(const CPolyfoldDoc&)>>>& documentExporters()
{
    static const std::map<std::string, std::pair<DocumentExporter, std::function<bool(const CPolyfoldDoc&)>>> table = {
        {"vertexErrors",
         {[](const CPolyfoldDoc& d) { return floatRows(d.errorMeter.vertexErrors); },
          [](const CPolyfoldDoc& d) {
              // A list whose length differs from the current vertex count is treated as absent; on
              // a mesh with no vertices an empty list passes.
              return d.errorMeter.vertexErrors.size() == static_cast<std::size_t>(d.mesh->vertexCount);
          }}},
        {"faceErrors",
         {[](const CPolyfoldDoc& d) { return floatRows(d.errorMeter.faceErrors); },
          [](const CPolyfoldDoc& d) {
              return d.errorMeter.faceErrors.size() == static_cast<std::size_t>(d.mesh->faceCount);
          }}},
    };
    return table;
}

// Per-vertex line graphs: the mesh's and the decimator's crease graph.
using LineGraphOf = const std::vector<PairList>& (*)(const CPolyfoldDoc&);

// Each lambda spells out its reference return type because a deduced one would be a vector by
// value, which does not convert to LineGraphOf. The result refers to the document's own graph and
// lives no longer than it.
const std::map<std::string, LineGraphOf>& lineGraphs()
{
    static const std::map<std::string, LineGraphOf> table = {
        {"ridgeLines", [](const CPolyfoldDoc& d) -> const std::vector<PairList>& { return d.mesh->ridgeLines; }},
        {"ravineLines", [](const CPolyfoldDoc& d) -> const std::vector<PairList>& { return d.mesh->ravineLines; }},
        {"creaseLines", [](const CPolyfoldDoc& d) -> const std::vector<PairList>& { return d.decimator->creaseGraph; }},
    };
    return table;
}

// Unlike rows(), writes no index column: an edge between vertices 3 and 8 is simply 3,8.
std::string edgeRows(const std::vector<PairList>& graph)
{
    std::string out;
    for (const auto& [u, w] : lineGraphEdges(graph)) out += std::to_string(u) + ',' + std::to_string(w) + '\n';
    return out;
}

} // namespace

// Gathers the three edges of each live face as sortable keys, sorts them so that equal edges
// become neighbours, and counts the runs of length one. A lone triangle gives 3; two triangles
// sharing an edge give 4, because the shared key forms a run of two.
int countBoundaryEdges(const TriangleMesh& mesh)
{
    std::vector<std::uint64_t> edges;
    edges.reserve(static_cast<std::size_t>(mesh.faceCount) * 3);
    for (const Face& f : mesh.faces) {
        // A negative first index marks a face that is not live; its indices must not reach the
        // keys.
        if (f[0] < 0) continue;
        for (int k = 0; k < 3; ++k) {
            // minmax drops the direction, so both faces at an edge build the same key whichever
            // way they run along it.
            const auto [a, b] = std::minmax(f[k], f[(k + 1) % 3]);
            // The smaller index fills the upper 32 bits and the larger the lower: the edge from 7
            // to 2 becomes 2 * 2^32 + 7.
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

// Builds the JSON by hand in a fixed key order. The branch without a mesh lists the same keys as
// the one with a mesh, so a key added to one belongs in the other too.
std::string infoJson(const CPolyfoldDoc& doc)
{
    if (!doc.mesh) {
        return "{\"usedVertices\":0,\"liveFaces\":0,\"vertexSlots\":0,\"faceSlots\":0,\"interior\":0,"
               "\"boundary\":0,\"nonManifold\":0,\"boundaryEdges\":0,\"boxMin\":null,\"boxMax\":null,"
               "\"extent\":null,\"signedVolume\":0,\"fileScale\":null,\"normalisationBoxMin\":null,"
               "\"normalisationBoxMax\":null,\"displayMode\":" +
               std::to_string(static_cast<int>(doc.DisplayMode)) + ",\"hasUndo\":" + (doc.undoMesh ? "true" : "false") + "}";
    }
    const TriangleMesh& m = *doc.mesh;
    int kinds[3] = {0, 0, 0};
    // The enum values index kinds directly, so they must stay within 0 to 2. With an empty
    // vertexKind all three counts print as 0.
    for (VertexKind k : m.vertexKind) ++kinds[static_cast<int>(k)];
    std::string out = "{";
    out += "\"usedVertices\":" + std::to_string(m.countUsedVertices());
    out += ",\"liveFaces\":" + std::to_string(m.countLiveFaces());
    out += ",\"vertexSlots\":" + std::to_string(m.vertexCount);
    out += ",\"faceSlots\":" + std::to_string(m.faceCount);
    out += ",\"interior\":" + std::to_string(kinds[static_cast<int>(VertexKind::Interior)]);
    out += ",\"boundary\":" + std::to_string(kinds[static_cast<int>(VertexKind::Boundary)]);
    out += ",\"nonManifold\":" + std::to_string(kinds[static_cast<int>(VertexKind::NonManifold)]);
    out += ",\"boundaryEdges\":" + std::to_string(countBoundaryEdges(m));
    // Box, extent and volume in file units, from the coordinates a save writes.
    const Vec3fArray file = fileCoordinates(m);
    const std::optional<Box> box = usedVertexBox(m, file);
    out += ",\"boxMin\":" + (box ? triple(box->min) : "null");
    out += ",\"boxMax\":" + (box ? triple(box->max) : "null");
    // The maximum is widened before the subtraction so the difference is taken in double: from -1
    // to 16777216 it is 16777217, which float would round to 16777216.
    out += ",\"extent\":" + (box ? "[" + number(double(box->max.x) - box->min.x) + "," +
                                        number(double(box->max.y) - box->min.y) + "," +
                                        number(double(box->max.z) - box->min.z) + "]"
                                  : "null");
    out += ",\"signedVolume\":" + number(signedVolume(m, file));
    out += ",\"fileScale\":" + number(m.fileScale);
    // The box the working coordinates were normalised from; none before a
    // vertex was normalised (the initial box has its minimum above its maximum).
    const bool recorded = m.boxMin[0] <= m.boxMax[0];
    out += ",\"normalisationBoxMin\":" + (recorded ? triple(m.boxMin) : "null");
    out += ",\"normalisationBoxMax\":" + (recorded ? triple(m.boxMax) : "null");
    out += ",\"displayMode\":" + std::to_string(static_cast<int>(doc.DisplayMode));
    out += ",\"hasUndo\":" + std::string(doc.undoMesh ? "true" : "false");
    out += "}";
    return out;
}

// The table stands apart from the exporters, so a new attribute needs an entry here too, or it
// gets the string returned for unknown names. The results are references to static strings, so
// callers may keep them.
const std::string& attributeUnit(const std::string& attribute)
{
    // A curvature of 0.5 per working unit with a fileScale of 10 is 0.05 per file unit, since file
    // lengths are working lengths times fileScale.
    static const std::string perWorkingUnit = "1/working unit (divided by fileScale: 1/file unit)";
    static const std::string unitVector = "unit vectors";
    static const std::map<std::string, std::string> units = {
        {"vertices", "file units"},
        {"workingVertices", "working units (file = normalisation box centre + fileScale * working)"},
        {"faces", "vertex indices"},
        {"vertexKind", "0 interior, 1 boundary, 2 non-manifold"},
        {"vertexNormals", unitVector},
        {"faceNormals", unitVector},
        {"faceNeighbours", "face indices, -1 for none"},
        {"maxCurvature", perWorkingUnit},
        {"minCurvature", perWorkingUnit},
        {"maxDirection", unitVector},
        {"minDirection", unitVector},
        {"ridgeDirection", unitVector},
        {"ravineDirection", unitVector},
        {"ridgeMark", "0 or 1"},
        {"ravineMark", "0 or 1"},
        {"edgeCurvature", perWorkingUnit},
        {"regionLabels", "region numbers"},
        {"strokeMask", "0 or 1"},
        {"strokes", "indices, face index and barycentric weights"},
        {"ridgeLines", "vertex index pairs"},
        {"ravineLines", "vertex index pairs"},
        {"creaseLines", "vertex index pairs"},
        {"vertexErrors", "file units"},
        {"faceErrors", "length of a difference of unit normals (no unit)"},
    };
    static const std::string none;
    const auto it = units.find(attribute);
    return it == units.end() ? none : it->second;
}

// Collected from the lookup tables themselves, so each name offered here is one exportAttribute
// knows. The lambda runs once, on the first call.
const std::vector<std::string>& exportableAttributes()
{
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (const auto& [name, entry] : exporters()) n.push_back(name);
        for (const auto& [name, graph] : lineGraphs()) n.push_back(name);
        for (const auto& [name, entry] : documentExporters()) n.push_back(name);
        std::sort(n.begin(), n.end());
        return n;
    }();
    return names;
}

// Points into the document without checking whether the graph was computed; exportAttribute
// compares its size for that.
const std::vector<PairList>* lineGraphOf(const CPolyfoldDoc& doc, const std::string& attribute)
{
    const auto graph = lineGraphs().find(attribute);
    return graph == lineGraphs().end() ? nullptr : &graph->second(doc);
}

// Tries the line graphs, then the mesh arrays, then the document's error lists. A known name with
// missing data and an unknown name both throw, with different messages, so a caller can tell them
// apart.
std::string exportAttribute(const CPolyfoldDoc& doc, const std::string& attribute)
{
    // Dereferenced before any lookup, so a document without a mesh must be turned away by the
    // caller.
    const TriangleMesh& mesh = *doc.mesh;
    const std::string absent = "the mesh has no " + attribute + " (run the command that computes it first)";
    if (const std::vector<PairList>* lists = lineGraphOf(doc, attribute)) {
        // A computed graph has one list per vertex, so a size of 0 on a mesh of 100 vertices means
        // absent. A graph of the right size without edges gives an empty text, not an error.
        if (lists->size() != static_cast<std::size_t>(mesh.vertexCount)) throw std::runtime_error(absent);
        return edgeRows(*lists);
    }
    if (const auto it = exporters().find(attribute); it != exporters().end()) {
        if (!it->second.second(mesh)) throw std::runtime_error(absent);
        return it->second.first(mesh);
    }
    if (const auto it = documentExporters().find(attribute); it != documentExporters().end()) {
        if (!it->second.second(doc)) throw std::runtime_error(absent);
        return it->second.first(doc);
    }
    std::string list;
    for (const std::string& n : exportableAttributes()) list += (list.empty() ? "" : ", ") + n;
    throw std::runtime_error("unknown attribute \"" + attribute + "\"; known: " + list);
}

} // namespace polyfold
