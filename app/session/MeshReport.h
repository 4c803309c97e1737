// What a session reports about its document: the `info` summary (a record,
// or one line of JSON), and an attribute's values as CSV rows.
#pragma once

#include "app/core/AttributeTable.h"
#include "app/core/CPolyfoldDoc.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace polyfold {

// The counts and measures of a geometry, kept while its stamp stays. The
// box (of the used vertices), its extent and the volume are in file units,
// from the coordinates a save writes; the box is absent without a used vertex.
struct GeometryCounts {
    int usedVertices = 0;
    int liveFaces = 0;
    int interior = 0;
    int boundary = 0;
    int nonManifold = 0;
    int boundaryEdges = 0;
    int components = 0;
    int boundaryLoops = 0;
    double signedVolume = 0.0;
    std::optional<std::array<float, 3>> boxMin;
    std::optional<std::array<float, 3>> boxMax;
    std::optional<std::array<double, 3>> extent;
};

struct MeshInfo {
    int vertexSlots = 0;
    int faceSlots = 0;
    GeometryCounts counts;
    // The normalisation record: working = (file - centre of this box) / fileScale.
    std::optional<double> fileScale;
    std::optional<std::array<float, 3>> normalisationBoxMin;
    std::optional<std::array<float, 3>> normalisationBoxMax;
    int displayMode = 0;
    bool hasUndo = false;
};

// The last geometry's counts and the stamp they were made for.
struct InfoCache {
    std::uint64_t stamp = 0;
    GeometryCounts counts;
};

// One key of the summary: one value or three (a box corner, the extent), each
// as JSON text ("null" for a value that is not finite); no values when the
// document has none (no mesh).
struct InfoField {
    const char* name;
    int columns;
    std::vector<std::string> values;
};

// The summary of the document now; the counts come from `cache` while the
// geometry stays, else they are counted and kept there.
MeshInfo meshInfo(const CPolyfoldDoc& doc, InfoCache& cache);
// The summary's keys in their order.
std::vector<InfoField> infoFields(const MeshInfo& info);
std::string infoJson(const MeshInfo& info);
std::string infoJson(const CPolyfoldDoc& doc);
// The summary as flat columns for a table, a triple as three (boxMinX,
// boxMinY, boxMinZ): name and value, empty where there is none.
std::vector<std::pair<std::string, std::string>> infoColumns(const MeshInfo& info);

// A number as JSON text: 17 significant digits, null when not finite.
std::string jsonNumber(double value);

// The CSV text `export` writes: "index,values..." per element (17
// significant digits for floating point, null where not finite); a line
// graph one "u,w" row per edge; strokes "stroke,max|min,sample,face,b1,b2"
// per sample.
std::string attributeCsv(const AttributeRow& row, const AttributeData& data);

} // namespace polyfold
