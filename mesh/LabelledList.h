// Look-ups in the constant tables of labelled entries that the algorithm
// folders keep beside their code (smoothing methods, subdivision schemes):
// each entry has a `label` member.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace polyfold {

// Null for a label that is not in the list.
template <typename Entry>
const Entry* findByLabel(std::span<const Entry> entries, std::string_view label)
{
    for (const Entry& e : entries)
        if (e.label == label) return &e;
    return nullptr;
}

template <typename Entry>
std::vector<std::string> labelsOf(std::span<const Entry> entries)
{
    std::vector<std::string> labels;
    for (const Entry& e : entries) labels.emplace_back(e.label);
    return labels;
}

} // namespace polyfold
