// The core's part for polyfold.dataset.
#pragma once

#include <pybind11/pybind11.h>

namespace polyfold::python {

void bindDataset(pybind11::module_& module);

} // namespace polyfold::python
