// The shared update rule of the explicit flows: every displacement of a step is
// computed from the positions at its start, then all vertices move at once.
#pragma once

#include "mesh/Parallel.h"
#include "mesh/TriangleMesh.h"

#include <cmath>
#include <utility>
#include <vector>

namespace polyfold {

// True when the mesh has the rings and vertex kinds the flows read.
bool hasConnectivity(const TriangleMesh& mesh);

// x + factor * d, summed in double and stored as float; x itself when the
// result would not be finite.
inline Vec3f movedOrKept(Vec3f x, Vec3d d, double factor)
{
    const Vec3f moved = static_cast<Vec3f>(static_cast<Vec3d>(x) + d * factor);
    // Widened to double, the sum of three floats cannot overflow: it is not
    // finite exactly when one of them is not.
    return std::isfinite(static_cast<double>(moved.x) + moved.y + moved.z) ? moved : x;
}

// Jacobi steps of one flow call. Each step writes the moved positions into a
// second buffer allocated once per call and swaps it in, so displacements
// always read the positions at the start of the step. When the call ends the
// position array holds its own buffer again, with the final positions.
class JacobiSteps {
public:
    explicit JacobiSteps(Vec3fArray& positions)
        : positions_(positions), next_(positions.size()), original_(positions.data())
    {
    }
    // Steps on a mesh's own positions; the mesh is marked changed at the end.
    explicit JacobiSteps(TriangleMesh& mesh) : JacobiSteps(mesh.vertices) { changed_ = &mesh; }
    ~JacobiSteps()
    {
        if (positions_.data() != original_) {
            const Vec3f* finalPositions = positions_.data();
            Vec3f* own = next_.data();
            parallelFor(next_.size(), [&](std::size_t v) { own[v] = finalPositions[v]; });
            std::swap(positions_, next_);
        }
        if (changed_) changed_->geometryChanged();
    }
    JacobiSteps(const JacobiSteps&) = delete;
    JacobiSteps& operator=(const JacobiSteps&) = delete;

    // x_v += factor * displacementOf(v) for every vertex slot, the slots
    // spread over threads (displacementOf is called concurrently).
    template <typename DisplacementOf>
    void step(double factor, DisplacementOf&& displacementOf)
    {
        const Vec3f* x = positions_.data();
        Vec3f* out = next_.data();
        parallelFor(next_.size(), [&](std::size_t v) {
            out[v] = movedOrKept(x[v], displacementOf(static_cast<int>(v)), factor);
        });
        std::swap(positions_, next_);
    }

private:
    Vec3fArray& positions_;
    Vec3fArray next_;
    const Vec3f* original_;
    TriangleMesh* changed_ = nullptr;
};

} // namespace polyfold
