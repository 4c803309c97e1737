// The mesh and its attributes as numpy arrays: copies taken with the
// interpreter released, per-face arrays over the live faces only (in slot
// order), and values in file units unless working units are asked for.
#pragma once

#include "app/core/CPolyfoldDoc.h"

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <string>
#include <vector>

namespace polyfold::python {

// The live faces of a mesh: their slots in order, and each slot's row
// (-1 for a deleted face). Both empty when every face is live.
struct LiveFaces {
    explicit LiveFaces(const TriangleMesh& mesh);
    bool allLive() const { return slots.empty() && deleted == 0; }
    int rowOf(int slot) const { return allLive() || slot < 0 ? slot : rows[static_cast<std::size_t>(slot)]; }
    std::vector<int> slots;
    std::vector<int> rows;
    int deleted = 0;
};

pybind11::array_t<float> vertexArray(const TriangleMesh& mesh, bool fileUnits);
pybind11::array_t<int> faceArray(const TriangleMesh& mesh, const LiveFaces& live);
pybind11::array_t<int> faceIdArray(const TriangleMesh& mesh, const LiveFaces& live);

// The attribute of that name (ValueError when unknown or not computed).
pybind11::array attributeArray(const CPolyfoldDoc& doc, const std::string& name, bool fileUnits);
// Every attribute: name, element, dtype, columns, units, and whether the
// document has it now.
pybind11::list attributeList(const CPolyfoldDoc& doc);

// A curvature colour map's values per vertex ("max", "min", "mean", "gauss",
// "total"), as the map computes them; ValueError without curvature.
pybind11::array_t<double> curvatureField(const TriangleMesh& mesh, const std::string& kind, bool fileUnits);

} // namespace polyfold::python
