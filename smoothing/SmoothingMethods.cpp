#include "smoothing/SmoothingMethods.h"

#include "mesh/LabelledList.h"

namespace polyfold {

namespace {

constexpr float taubinK = 0.1f;

constexpr SmoothingMethod methods[] = {
    {"Laplacian Flow", false, [](Smoother& s, int n, float step) { s.laplacianFlow(n, step); }},
    {"Laplacian Flow (implicit)", true, [](Smoother& s, int, float step) { s.implicitLaplacianFlow(step); }},
    {"Mean Curvature Flow (Desbrun)", false, [](Smoother& s, int n, float step) { s.meanCurvatureFlow(n, step); }},
    {"Mean Curvature Flow (Desbrun, implicit)", true,
     [](Smoother& s, int, float step) { s.implicitMeanCurvatureFlow(step); }},
    {"Modified Mean Curvature Flow (Curvature along Median)", false,
     [](Smoother& s, int n, float step) { s.modifiedMeanCurvatureFlow(n, step); }},
    {"Taubin Smoothing (k=0.1)", false,
     [](Smoother& s, int n, float step) { s.taubinSmoothing(n, step, taubinK, TaubinWeight::Uniform); }},
    {"Taubin Smoothing (k=0.1, w = 1/d)", false,
     [](Smoother& s, int n, float step) { s.taubinSmoothing(n, step, taubinK, TaubinWeight::InverseDistance); }},
    {"Taubin Smoothing (k=0.1, w = Desbrun)", false,
     [](Smoother& s, int n, float step) { s.taubinSmoothing(n, step, taubinK, TaubinWeight::Cotangent); }},
    {"Bilaplacian (Kobbelt)", false, [](Smoother& s, int n, float step) { s.bilaplacianFlow(n, step); }},
};

} // namespace

std::span<const SmoothingMethod> smoothingMethods() { return methods; }

const SmoothingMethod* findSmoothingMethod(std::string_view label) { return findByLabel(smoothingMethods(), label); }

std::vector<std::string> smoothingMethodLabels() { return labelsOf(smoothingMethods()); }

} // namespace polyfold
