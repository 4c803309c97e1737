// The document's smoothing engine: a non-owning pointer to the current mesh
// and the flows that move its vertices in place. Every operation throws
// MissingPrecondition while no mesh is attached.
#pragma once

#include "mesh/MissingPrecondition.h"
#include "mesh/TriangleMesh.h"
#include "smoothing/AdaptiveSmoothing.h"
#include "smoothing/ImplicitFlow.h"
#include "smoothing/TaubinWeight.h"

namespace polyfold {

class Smoother {
public:
    virtual ~Smoother() = default;

    void setMesh(TriangleMesh* attached) { mesh = attached; }

    void laplacianFlow(int iterations, float step);
    void meanCurvatureFlow(int iterations, float step);
    void modifiedMeanCurvatureFlow(int iterations, float step);
    void taubinSmoothing(int passPairs, float lambda, float k, TaubinWeight weight);
    void bilaplacianFlow(int iterations, float step);

    // One backward-Euler step each; may throw SolverError. The outcome says
    // whether the step was kept (see ImplicitStepOutcome).
    ImplicitStepOutcome implicitLaplacianFlow(float step);
    ImplicitStepOutcome implicitMeanCurvatureFlow(float step);

    void addNoise(float size);
    void smoothRidgeLines(int iterations, float step);

    // Adaptive smoothing and its stages.
    void adaptiveSmoothing(const AdaptiveSmoothingOptions& options);
    void medianAdaptiveSmoothing(const MedianAdaptiveSmoothingOptions& options);
    void buildVertexMeetFaces();
    void averageFaceNormals(const NormalWeighting& weighting);
    void averageFaceNormalsWithVertexMeet(const NormalWeighting& weighting, float meetAtVertex);
    void medianFaceNormals(const MedianSelection& selection);
    void integrateByDistance(float stepSize);
    void integrateByDerivative(float stepSize);
    void integrateByDerivativePower(float stepSize, int power);

    // Curvature-tensor smoothing; the mesh does not move.
    void smoothCurvatures(int iterations, float blend);
    void smoothPrincipalDirections(int iterations, float sigma);

    TriangleMesh* mesh = nullptr;

private:
    TriangleMesh& attached() const { return requireAttached(mesh, "smoothing"); }
};

} // namespace polyfold
