// The operations polyfold-bench can time: one entry per operation whose
// subsystem is part of the build.
#pragma once

#include "mesh/TriangleMesh.h"

#include <span>
#include <string_view>

namespace polyfold::bench {

struct OperationSettings {
    float rate = 0.9f;  // decimation: fraction of the used vertices removed
};

struct Operation {
    std::string_view name;
    std::string_view what;  // the call and its parameters, for --list
    void (*run)(TriangleMesh& mesh, const OperationSettings& settings);
};

std::span<const Operation> operations();

// Null when no operation has that name.
const Operation* findOperation(std::string_view name);

} // namespace polyfold::bench
