// How far the current mesh has moved from the mesh as it was opened (the
// ideal): per interior vertex the distance to the ideal surface, per face the
// distance between its unit normal and that of the nearest ideal face. Both
// are measured in file coordinates and search the ideal only near the
// element, through the face graph, so the connectivity must still be the
// ideal's.
#pragma once

#include "mesh/TriangleMesh.h"

#include <memory>
#include <vector>

namespace polyfold {

struct Clearances;

struct ErrorSearchDepth {
    int vertex = 4;  // face steps from the vertex's face ring
    int face = 5;    // face steps from the face itself
};

class ErrorMeter {
public:
    virtual ~ErrorMeter() = default;

    // Points the meter at `current` and keeps its ideal.
    void setMesh(TriangleMesh* current) { mesh = current; }
    // Points the meter at `current` and captures its positions, in file
    // coordinates, as the ideal; the error arrays are sized for it, all 0.
    void setIdealMesh(TriangleMesh* current);

    // Forgets the last measured errors (the geometry they describe changed).
    void releaseErrors();

    // True when there is a mesh with the ideal's vertex and face counts, so
    // that its faces index the ideal positions.
    bool matchesIdeal() const;

    // Fills vertexErrors (0 for vertices that are not interior) and returns
    // true; returns false and releases both error arrays when the mesh no
    // longer matches the ideal. Builds connectivity when absent.
    bool measureVertexErrors();
    // Fills faceErrors (0 for deleted faces) and replaces the mesh's
    // faceNormals by those of the file-coordinate positions; false as above.
    bool measureFaceErrors();

    TriangleMesh* mesh = nullptr;          // not owned
    std::vector<Vec3f> idealVertices;      // file coordinates
    int idealFaceCount = 0;
    std::vector<float> vertexErrors;       // one per vertex slot
    std::vector<float> faceErrors;         // one per face slot
    ErrorSearchDepth depth;

private:
    // The current positions in file coordinates and the connectivity the
    // search needs; false, with both error arrays released, on a mismatch.
    bool beginMeasurement(Vec3fArray& positions);
    // Per kind of element, how far the faces of each element's search lie
    // from its ideal point, learnt by the second measurement of the same
    // faces and kept while the faces, connectivity and depth stay
    // (Clearance.h); after the first, only what it measured for. Immutable, so copies of the
    // meter share them.
    std::shared_ptr<const Clearances> vertexClearances_;
    std::shared_ptr<const Clearances> faceClearances_;
};

} // namespace polyfold
