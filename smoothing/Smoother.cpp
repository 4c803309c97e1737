#include "smoothing/Smoother.h"

#include "smoothing/BilaplacianFlow.h"
#include "smoothing/ImplicitFlow.h"
#include "smoothing/LaplacianFlow.h"
#include "smoothing/MeanCurvatureFlow.h"
#include "smoothing/ModifiedMeanCurvatureFlow.h"
#include "smoothing/Noise.h"
#include "smoothing/TaubinSmoothing.h"

namespace polyfold {

void Smoother::laplacianFlow(int iterations, float step)
{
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
    if (mesh) polyfold::taubinSmoothing(*mesh, passPairs, lambda, k, weight);
}

void Smoother::bilaplacianFlow(int iterations, float step)
{
    if (mesh) polyfold::bilaplacianFlow(*mesh, iterations, step);
}

ImplicitStepOutcome Smoother::implicitLaplacianFlow(float step)
{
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

} // namespace polyfold
