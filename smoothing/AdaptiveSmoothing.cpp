// Method: Yagou, Ohtake and Belyaev 2002; Ohtake, Belyaev and Bogaevski 2001.
#include "smoothing/AdaptiveSmoothing.h"

#include "smoothing/JacobiStep.h"
#include "smoothing/VertexMeetFaces.h"

namespace polyfold {

namespace {

// Both smoothers share one loop and differ only in the normal filter they pass to it as a
// callable. The mesh is checked and its vertex-meet lists are built once before the loop, and a
// mesh that fails the check is left as it was.
bool prepare(TriangleMesh& mesh, int outerIterations)
{
    if (outerIterations < 1 || !hasConnectivity(mesh) || mesh.faceRing.absent() ||
        static_cast<int>(mesh.faceNeighbours.size()) != mesh.faceCount)
        return false;
    ensureVertexMeetFaces(mesh);
    return true;
}

// Each round starts again from normals of the moved vertices, so filtered normals do not carry
// over. Count 10 with 3 averaging iterations gives 30 filter passes and 10 integrations.
template <typename Average>
void outerIterations(TriangleMesh& mesh, int count, int averagingIterations, const NormalIntegration& integration,
                     Average&& average)
{
    for (int it = 0; it < count; ++it) {
        mesh.computeFaceNormals();
        for (int a = 0; a < averagingIterations; ++a) average();
        integrateFaceNormals(mesh, integration);
    }
}

} // namespace

void adaptiveSmoothing(TriangleMesh& mesh, const AdaptiveSmoothingOptions& options)
{
    if (!prepare(mesh, options.outerIterations)) return;
    outerIterations(mesh, options.outerIterations, options.averagingIterations, options.integration, [&] {
        // Only an exact zero selects the edge-neighbour filter; a negative weight still takes the
        // vertex-meet branch.
        if (options.meetAtVertex != 0.0f)
            averageFaceNormalsWithVertexMeet(mesh, options.weighting, options.meetAtVertex);
        else
            averageFaceNormals(mesh, options.weighting);
    });
}

void medianAdaptiveSmoothing(TriangleMesh& mesh, const MedianAdaptiveSmoothingOptions& options)
{
    if (!prepare(mesh, options.outerIterations)) return;
    outerIterations(mesh, options.outerIterations, options.averagingIterations, options.integration,
                    [&] { medianFaceNormals(mesh, options.selection); });
}

} // namespace polyfold
