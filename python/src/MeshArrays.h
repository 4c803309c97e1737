// The mesh and its attributes as numpy arrays: copies taken with the
// interpreter released, per-face arrays over the live faces only (in slot
// order, face numbers among the values turned into those rows), and values
// in file units unless working units are asked for.
#pragma once

#include "app/core/AttributeTable.h"
#include "mesh/TriangleMesh.h"

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <string>
#include <vector>

namespace polyfold::python {

// The live faces of a mesh: their slots in order, and each slot's row
// (-1 for a deleted face). Both empty when every face is live.
struct LiveFaces {
    explicit LiveFaces(const TriangleMesh& mesh);
    bool allLive() const { return !compact; }
    int rowOf(int slot) const { return allLive() || slot < 0 ? slot : rows[static_cast<std::size_t>(slot)]; }
    std::vector<int> slots;
    std::vector<int> rows;
    bool compact = false;
};

pybind11::array_t<int> faceArray(const TriangleMesh& mesh, const LiveFaces& live);
pybind11::array_t<int> faceIdArray(const TriangleMesh& mesh, const LiveFaces& live);

// An attribute row's values as an array, per live face where the row is per
// face, in file units or in working units.
pybind11::array attributeArray(const TriangleMesh& mesh, const AttributeRow& row, const AttributeData& data,
                               bool fileUnits);

// The unit of an attribute as attributeArray gives it (in working units
// positions keep their file coordinates' unit: they are not given so).
std::string unitOf(const AttributeRow& row, bool fileUnits);

} // namespace polyfold::python
