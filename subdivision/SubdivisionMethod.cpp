/*
 * Keeps one fixed table pairing each label with the Subdivider method it runs, and serves the
 * listing, the lookup and the labels from it.
 */
#include "subdivision/SubdivisionMethod.h"

#include "mesh/LabelledList.h"

namespace polyfold {

namespace {

constexpr SubdivisionScheme schemes[] = {
    {"Loop", &Subdivider::subdivideLoop},
    {"Modified butterfly", &Subdivider::subdivideButterfly},
    {"Linear", &Subdivider::subdivideLinear},
    {"Normal averaging(angle)", &Subdivider::subdivideNormalAveraging},
};

} // namespace

// The span stays valid for the whole run because the table has static storage.
std::span<const SubdivisionScheme> subdivisionSchemes() { return schemes; }

const SubdivisionScheme* findSubdivisionScheme(std::string_view label) { return findByLabel(subdivisionSchemes(), label); }

std::vector<std::string> subdivisionSchemeLabels() { return labelsOf(subdivisionSchemes()); }

} // namespace polyfold
