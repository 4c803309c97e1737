// The numbers the desktop's info panel shows about a document's mesh, in
// file units: counts, pieces, the bounding box of the used vertices as they
// are now, its extent and the enclosed volume.
#pragma once

#include "app/core/DisplayMode.h"
#include "mesh/Vec3.h"

namespace polyfold {

class CPolyfoldDoc;

struct MeshSummary {
    int usedVertices = 0;
    int liveFaces = 0;
    int components = 0;
    int boundaryEdges = 0;
    int boundaryLoops = 0;
    Vec3d boxMin;  // file coordinates; zero without used vertices
    Vec3d boxMax;
    Vec3d extent;
    double volume = 0.0;  // signed volume in file units cubed
    DisplayMode displayMode = DisplayMode::None;
};

// All zero without a mesh (the display mode still given).
MeshSummary summarizeMesh(const CPolyfoldDoc& doc);

} // namespace polyfold
