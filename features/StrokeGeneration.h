// Hatching strokes of both principal-direction families from seeds scattered
// over the surface with a probability proportional to face area.
#pragma once

#include "mesh/TriangleMesh.h"

namespace polyfold {

// Replaces strokeSeeds, maxStrokes and minStrokes with `seedCount` seeds and
// the field lines of maxDirection and minDirection through each (length 1,
// step 0.01), and sets strokeCount. The previous strokes are released first;
// 0 seeds, or a mesh without a face of positive area, leaves none. The seeds
// come from the 0..32767 generator reseeded with 100, so a mesh always gets
// the same strokes. Needs faceNeighbours; computes face normals and the
// curvature when absent.
void generateStrokes(TriangleMesh& mesh, int seedCount);

// The bytes of `seedCount` seeds' strokes where every field line walks its
// whole length in full steps (crossings of face edges add samples beyond it;
// lines that stop early have fewer).
std::uint64_t strokeBytesEstimate(int seedCount);

} // namespace polyfold
