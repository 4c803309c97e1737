// Method: Yagou, Ohtake and Belyaev 2002 (mean filtering of face normals).
#include "smoothing/FaceNormalAveraging.h"

#include "mesh/Parallel.h"
#include "smoothing/FaceGeometry.h"
#include "smoothing/VertexMeetFaces.h"

#include <cmath>
#include <vector>

namespace polyfold {

namespace {

// Replaces the normal of each live face by the normalised weighted mean of its neighbours'
// normals. The two entry points check the array sizes and run averageOver, which computes areas
// and centroids once and gives each live face its own accumulator in a parallel loop. Neighbours
// enter through add, and result is read after the last of them. The accumulators hold references
// to the mesh, geometry and weighting, so the mesh's normals must stay unchanged until the loop
// ends.
class NormalAverage {
public:
    NormalAverage(const TriangleMesh& mesh, const FaceGeometry& geometry, const NormalWeighting& weighting,
                  bool skipCoincident, int face)
        : mesh_(mesh), geometry_(geometry), weighting_(weighting), skipCoincident_(skipCoincident),
          normal_(mesh.faceNormals[face]), centroid_(geometry.centroid[face])
    {
    }

    void add(int g, double factor)
    {
        if (g < 0 || g >= mesh_.faceCount) return;
        const double distance = length(geometry_.centroid[g] - centroid_);
        // Under Curvature a zero distance would divide by zero below, and equal normals would give
        // 0/0, a NaN that spoils both sums.
        if (distance == 0.0 && skipCoincident_) return;
        double d = normalAngle(normal_, mesh_.faceNormals[g]);
        if (weighting_.difference == NormalDifference::Curvature) d /= distance;
        const double t = static_cast<double>(weighting_.threshold) * d * d;
        // With Curvature, an angle of 0.5 at distance 0.25 gives d = 2; at threshold 1, t = 4 and
        // the falloff is exp(-4), about 0.018, or 1/5 for Similar.
        const double falloff = weighting_.function == WeightFunction::Exponential ? std::exp(-t) : 1.0 / (t + 1.0);
        const double w = factor * geometry_.area[g] * falloff;
        weightSum_ += w;
        sum_ += static_cast<Vec3d>(mesh_.faceNormals[g]) * w;
    }

    Vec3f result() const
    {
        if (weightSum_ == 0.0 || !std::isfinite(weightSum_)) return normal_;
        const Vec3f mean = static_cast<Vec3f>(sum_ / weightSum_);
        const double len = length(static_cast<Vec3d>(mean));
        // Opposite normals of equal weight cancel to a zero mean, which has no direction to
        // normalise.
        if (len == 0.0 || !std::isfinite(len)) return normal_;
        return static_cast<Vec3f>(static_cast<Vec3d>(mean) / len);
    }

private:
    const TriangleMesh& mesh_;
    const FaceGeometry& geometry_;
    const NormalWeighting& weighting_;
    bool skipCoincident_;
    Vec3f normal_;
    Vec3d centroid_;
    double weightSum_ = 0.0;
    Vec3d sum_{};
};

void averageOver(TriangleMesh& mesh, const NormalWeighting& weighting, bool withVertexMeet, double meetAtVertex)
{
    const FaceGeometry geometry = faceGeometry(mesh);
    const bool skipCoincident = withVertexMeet || weighting.difference == NormalDifference::Curvature;
    // Starts as a copy so that deleted faces, skipped below, keep their entries; each pass of the
    // loop writes only its own slot.
    Vec3fArray averaged(mesh.faceNormals);
    parallelFor(mesh.faceCount, [&](std::size_t face) {
        const int f = static_cast<int>(face);
        if (!mesh.isLive(f)) return;
        NormalAverage average(mesh, geometry, weighting, skipCoincident, f);
        for (int g : mesh.faceNeighbours[f]) average.add(g, 1.0);
        if (withVertexMeet)
            for (int g : mesh.vertexMeetFaces[f]) average.add(g, meetAtVertex);
        averaged[f] = average.result();
    });
    mesh.faceNormals = std::move(averaged);
}

} // namespace

bool hasFaceNormalData(const TriangleMesh& mesh)
{
    return static_cast<int>(mesh.faceNeighbours.size()) == mesh.faceCount &&
           static_cast<int>(mesh.faceNormals.size()) == mesh.faceCount &&
           static_cast<int>(mesh.faces.size()) == mesh.faceCount;
}

void averageFaceNormals(TriangleMesh& mesh, const NormalWeighting& weighting)
{
    if (!hasFaceNormalData(mesh)) return;
    averageOver(mesh, weighting, false, 0.0);
}

void averageFaceNormalsWithVertexMeet(TriangleMesh& mesh, const NormalWeighting& weighting, float meetAtVertex)
{
    if (!hasFaceNormalData(mesh)) return;
    ensureVertexMeetFaces(mesh);
    if (mesh.vertexMeetFaces.absent() && mesh.faceCount > 0) return;
    averageOver(mesh, weighting, true, meetAtVertex);
}

} // namespace polyfold
