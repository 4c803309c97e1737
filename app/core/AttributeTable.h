// Every attribute a front end can read, one row each: its name, the element
// it is given per, its type and shape, its unit, where it is stored, how it
// is released when the geometry changes and, where it can be derived on
// demand, how it is computed. `export`, the Python arrays, `--help` and the
// release on an edit all iterate this table.
#pragma once

#include "mesh/Attribute.h"
#include "mesh/TriangleMesh.h"

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace polyfold {

class CPolyfoldDoc;

enum class AttributeElement { Vertex, Face, FaceEdge, Edge, StrokeSample };
enum class AttributeType { Float32, Float64, Int32 };

// An attribute's values: rows x columns of one type, read in place from the
// storage or, for values assembled on request (line graph edges, strokes,
// fields of the curvature, positions in file coordinates), from the owned
// buffer.
struct AttributeData {
    AttributeType type = AttributeType::Float64;
    std::size_t rows = 0;
    std::size_t columns = 1;
    const void* values = nullptr;
    std::vector<double> ownedDoubles;
    std::vector<int> ownedInts;
    Vec3fArray ownedPoints;

    std::size_t bytes() const;
};

struct AttributeRow {
    const char* name;
    AttributeElement element;
    AttributeType type;
    int columns;
    const char* unit;
    // The stamp that says whether the values describe the current geometry;
    // nothing for the mesh's own data (positions, faces, connectivity).
    std::optional<Attribute> freshness;
    // Its values; called only when the attribute is current.
    AttributeData (*view)(const CPolyfoldDoc& doc);
    // Frees its storage; null for data that stay with the geometry.
    void (*release)(CPolyfoldDoc& doc);
    // Computes it for the current geometry; null when only its command makes it.
    void (*compute)(CPolyfoldDoc& doc);
};

std::span<const AttributeRow> attributeTable();
const AttributeRow* attributeRow(const std::string& name);

// True when the document has a mesh and the row's values describe it.
bool isAttributeCurrent(const CPolyfoldDoc& doc, const AttributeRow& row);

// The names of every row, comma separated, for messages.
std::string attributeNames();

} // namespace polyfold
