// The schemes of the Subdivision command, in the order its dialog lists them.
#pragma once

#include "subdivision/Subdivider.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace polyfold {

struct SubdivisionScheme {
    std::string_view label;
    void (Subdivider::*run)();
};

std::span<const SubdivisionScheme> subdivisionSchemes();

// Null for a label that is not a scheme.
const SubdivisionScheme* findSubdivisionScheme(std::string_view label);

std::vector<std::string> subdivisionSchemeLabels();

} // namespace polyfold
