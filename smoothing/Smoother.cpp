/*
 * Forwards each member call to the free function of the same name, passing the mesh that
 * attached() returns. The polyfold:: prefix is needed because inside a member the unqualified name
 * would find the member itself. The class keeps no state besides the mesh pointer, so whatever one
 * stage hands to the next, such as face normals or vertex-meet lists, travels in the mesh.
 */
#include "smoothing/Smoother.h"

#include "smoothing/BilaplacianFlow.h"
#include "smoothing/ImplicitFlow.h"
#include "smoothing/LaplacianFlow.h"
#include "smoothing/MeanCurvatureFlow.h"
#include "smoothing/ModifiedMeanCurvatureFlow.h"
#include "smoothing/Noise.h"
#include "smoothing/RidgeLineFairing.h"
#include "smoothing/TaubinSmoothing.h"
#include "smoothing/TensorSmoothing.h"
#include "smoothing/VertexMeetFaces.h"

namespace polyfold {

void Smoother::laplacianFlow(int iterations, float step)
{
    polyfold::laplacianFlow(attached(), iterations, step);
}

// The mesh is required before the iteration count is looked at, so a call with 0 iterations still
// throws when none is attached, and otherwise changes nothing.
void Smoother::meanCurvatureFlow(int iterations, float step)
{
    polyfold::meanCurvatureFlow(attached(), iterations, step);
}

void Smoother::modifiedMeanCurvatureFlow(int iterations, float step)
{
    polyfold::modifiedMeanCurvatureFlow(attached(), iterations, step);
}

void Smoother::taubinSmoothing(int passPairs, float lambda, float k, TaubinWeight weight)
{
    polyfold::taubinSmoothing(attached(), passPairs, lambda, k, weight);
}

void Smoother::bilaplacianFlow(int iterations, float step)
{
    polyfold::bilaplacianFlow(attached(), iterations, step);
}

ImplicitStepOutcome Smoother::implicitLaplacianFlow(float step)
{
    return polyfold::implicitLaplacianFlow(attached(), step);
}

ImplicitStepOutcome Smoother::implicitMeanCurvatureFlow(float step)
{
    return polyfold::implicitMeanCurvatureFlow(attached(), step);
}

// Repeated calls add up: each starts from the positions the last one left, with the same random
// sequence.
void Smoother::addNoise(float size)
{
    polyfold::addNoise(attached(), size);
}

void Smoother::adaptiveSmoothing(const AdaptiveSmoothingOptions& options)
{
    polyfold::adaptiveSmoothing(attached(), options);
}

void Smoother::medianAdaptiveSmoothing(const MedianAdaptiveSmoothingOptions& options)
{
    polyfold::medianAdaptiveSmoothing(attached(), options);
}

void Smoother::buildVertexMeetFaces()
{
    polyfold::buildVertexMeetFaces(attached());
}

void Smoother::averageFaceNormals(const NormalWeighting& weighting)
{
    polyfold::averageFaceNormals(attached(), weighting);
}

void Smoother::averageFaceNormalsWithVertexMeet(const NormalWeighting& weighting, float meetAtVertex)
{
    polyfold::averageFaceNormalsWithVertexMeet(attached(), weighting, meetAtVertex);
}

// Replaces face normals only; the vertices stay where they are. Missing vertex-meet lists are
// built on the way, so buildVertexMeetFaces need not be called first.
void Smoother::medianFaceNormals(const MedianSelection& selection)
{
    polyfold::medianFaceNormals(attached(), selection);
}

void Smoother::integrateByDistance(float stepSize)
{
    polyfold::integrateByDistance(attached(), stepSize);
}

void Smoother::integrateByDerivative(float stepSize)
{
    polyfold::integrateByDerivative(attached(), stepSize);
}

void Smoother::integrateByDerivativePower(float stepSize, int power)
{
    polyfold::integrateByDerivativePower(attached(), stepSize, power);
}

void Smoother::smoothCurvatures(int iterations, float blend)
{
    polyfold::smoothCurvatures(attached(), iterations, blend);
}

void Smoother::smoothPrincipalDirections(int iterations, float sigma)
{
    polyfold::smoothPrincipalDirections(attached(), iterations, sigma);
}

// Needs ridge or ravine lines already in the mesh. Without them no vertex moves, though the face
// and vertex normals are still recomputed.
void Smoother::smoothRidgeLines(int iterations, float step)
{
    polyfold::smoothRidgeLines(attached(), iterations, step);
}

} // namespace polyfold
