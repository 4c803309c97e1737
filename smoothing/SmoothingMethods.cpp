/*
 * Maps each label to the Smoother call that runs it, through one constant table that the listing,
 * the lookup and the label export all read. The table has static storage, so the span handed out
 * stays valid for the whole program.
 */
#include "smoothing/SmoothingMethods.h"

#include "mesh/LabelledList.h"

namespace polyfold {

namespace {

// Fixed k for the three Taubin rows, whose step argument serves as lambda.
constexpr float taubinK = 0.1f;

// Each row sets exactly one of the two pointers, which implicit() relies on. runSmoothing searches
// its own table, so a new or renamed label has to be entered in both.
constexpr SmoothingMethod methods[] = {
    {"Laplacian Flow", [](Smoother& s, int n, float step) { s.laplacianFlow(n, step); }, nullptr},
    {"Laplacian Flow (implicit)", nullptr, [](Smoother& s, float step) { return s.implicitLaplacianFlow(step); }},
    {"Mean Curvature Flow (Desbrun)", [](Smoother& s, int n, float step) { s.meanCurvatureFlow(n, step); }, nullptr},
    {"Mean Curvature Flow (Desbrun, implicit)", nullptr,
     [](Smoother& s, float step) { return s.implicitMeanCurvatureFlow(step); }},
    {"Modified Mean Curvature Flow (Curvature along Median)",
     [](Smoother& s, int n, float step) { s.modifiedMeanCurvatureFlow(n, step); }, nullptr},
    {"Taubin Smoothing (k=0.1)",
     [](Smoother& s, int n, float step) { s.taubinSmoothing(n, step, taubinK, TaubinWeight::Uniform); }, nullptr},
    {"Taubin Smoothing (k=0.1, w = 1/d)",
     [](Smoother& s, int n, float step) { s.taubinSmoothing(n, step, taubinK, TaubinWeight::InverseDistance); }, nullptr},
    {"Taubin Smoothing (k=0.1, w = Desbrun)",
     [](Smoother& s, int n, float step) { s.taubinSmoothing(n, step, taubinK, TaubinWeight::Cotangent); }, nullptr},
    {"Bilaplacian (Kobbelt)", [](Smoother& s, int n, float step) { s.bilaplacianFlow(n, step); }, nullptr},
};

} // namespace

std::span<const SmoothingMethod> smoothingMethods() { return methods; }

const SmoothingMethod* findSmoothingMethod(std::string_view label) { return findByLabel(smoothingMethods(), label); }

std::vector<std::string> smoothingMethodLabels() { return labelsOf(smoothingMethods()); }

} // namespace polyfold
