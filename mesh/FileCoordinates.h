// File and working coordinates. normalize() moves a mesh from the
// coordinates of its file into working coordinates (centred, largest extent
// 20) and keeps the file positions it found. The way back gives a vertex no
// command moved (its working position is still the one normalize gave its
// file position) that file position exactly, and any other vertex
// centre + fileScale * working, rounded once to float. Saves, `info`,
// exports and the Python arrays all read file coordinates through here, so
// they agree with each other and with what a re-open reads.
#pragma once

#include "mesh/TriangleMesh.h"

#include <optional>
#include <span>

namespace polyfold {

// working = (file - centre) * scale, the arithmetic of normalize, from the
// box and extent it recorded.
struct Normalisation {
    double centre[3] = {0.0, 0.0, 0.0};
    double scale = 1.0;

    static Normalisation fromBox(const float boxMin[3], const float boxMax[3]);
    Vec3f toWorking(Vec3f file) const
    {
        Vec3f p;
        for (int k = 0; k < 3; ++k) p[k] = static_cast<float>((file[k] - centre[k]) * scale);
        return p;
    }
};

// The file coordinates of every vertex slot, as described above.
Vec3fArray fileCoordinates(const TriangleMesh& mesh);

// A coordinate that cannot be written: not finite in working coordinates, or
// beyond the float range in file coordinates. `value` is the offending number
// (the file coordinate in double when the working one is finite).
struct UnwritableCoordinate {
    int vertex = -1;
    int axis = 0;
    double value = 0.0;
};

// The first vertex slot, in index order, with such a coordinate; nothing when
// every slot can be written.
std::optional<UnwritableCoordinate> firstUnwritableCoordinate(const TriangleMesh& mesh);

struct Box {
    Vec3f min;
    Vec3f max;
};

// The box of the referenced vertices (non-empty ring) at `positions`, one per
// vertex slot; nothing when no vertex is referenced.
std::optional<Box> usedVertexBox(const TriangleMesh& mesh, std::span<const Vec3f> positions);

} // namespace polyfold
