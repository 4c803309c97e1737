/*
 * Forwards each operation to the free function of the same name in polyfold, passing *mesh and the
 * parameters unchanged. The null test on mesh is the one thing decided here; iteration counts,
 * step sizes and options go on unchecked, so their rules belong to the free functions. Nothing is
 * kept between calls but the mesh pointer, and the flows work on that mesh in place, so the result
 * of one call is the input of the next.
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
    // The polyfold:: qualifier is required: a plain laplacianFlow would find this member first,
    // and three arguments do not fit its two parameters.
    if (mesh) polyfold::laplacianFlow(*mesh, iterations, step);
}

void Smoother::meanCurvatureFlow(int iterations, float step)
{
    if (mesh) polyfold::meanCurvatureFlow(*mesh, iterations, step);
}

void Smoother::modifiedMeanCurvatureFlow(int iterations, float step)
{
    if (mesh) polyfold::modifiedMeanCurvatureFlow(*mesh, iterations, step);
}

void Smoother::taubinSmoothing(int passPairs, float lambda, float k, TaubinWeight weight)
{
    // One pass pair is a lambda pass followed by a mu pass, with mu = lambda / (k * lambda - 1);
    // lambda 0.5 and k 0.1 give mu = 0.5 / -0.95, about -0.526.
    if (mesh) polyfold::taubinSmoothing(*mesh, passPairs, lambda, k, weight);
}

void Smoother::bilaplacianFlow(int iterations, float step)
{
    if (mesh) polyfold::bilaplacianFlow(*mesh, iterations, step);
}

ImplicitStepOutcome Smoother::implicitLaplacianFlow(float step)
{
    // Without a mesh no solve runs and the caller gets a value-initialised outcome; a SolverError
    // from the solve passes through uncaught.
    return mesh ? polyfold::implicitLaplacianFlow(*mesh, step) : ImplicitStepOutcome{};
}

ImplicitStepOutcome Smoother::implicitMeanCurvatureFlow(float step)
{
    return mesh ? polyfold::implicitMeanCurvatureFlow(*mesh, step) : ImplicitStepOutcome{};
}

void Smoother::addNoise(float size)
{
    if (mesh) polyfold::addNoise(*mesh, size);
}

void Smoother::adaptiveSmoothing(const AdaptiveSmoothingOptions& options)
{
    if (mesh) polyfold::adaptiveSmoothing(*mesh, options);
}

void Smoother::medianAdaptiveSmoothing(const MedianAdaptiveSmoothingOptions& options)
{
    if (mesh) polyfold::medianAdaptiveSmoothing(*mesh, options);
}

void Smoother::buildVertexMeetFaces()
{
    if (mesh) polyfold::buildVertexMeetFaces(*mesh);
}

void Smoother::averageFaceNormals(const NormalWeighting& weighting)
{
    if (mesh) polyfold::averageFaceNormals(*mesh, weighting);
}

void Smoother::averageFaceNormalsWithVertexMeet(const NormalWeighting& weighting, float meetAtVertex)
{
    if (mesh) polyfold::averageFaceNormalsWithVertexMeet(*mesh, weighting, meetAtVertex);
}

void Smoother::medianFaceNormals(const MedianSelection& selection)
{
    if (mesh) polyfold::medianFaceNormals(*mesh, selection);
}

void Smoother::integrateByDistance(float stepSize)
{
    if (mesh) polyfold::integrateByDistance(*mesh, stepSize);
}

void Smoother::integrateByDerivative(float stepSize)
{
    if (mesh) polyfold::integrateByDerivative(*mesh, stepSize);
}

void Smoother::integrateByDerivativePower(float stepSize, int power)
{
    if (mesh) polyfold::integrateByDerivativePower(*mesh, stepSize, power);
}

void Smoother::smoothCurvatures(int iterations, float blend)
{
    if (mesh) polyfold::smoothCurvatures(*mesh, iterations, blend);
}

void Smoother::smoothPrincipalDirections(int iterations, float sigma)
{
    if (mesh) polyfold::smoothPrincipalDirections(*mesh, iterations, sigma);
}

void Smoother::smoothRidgeLines(int iterations, float step)
{
    if (mesh) polyfold::smoothRidgeLines(*mesh, iterations, step);
}

} // namespace polyfold
