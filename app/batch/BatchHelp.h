// The text of `polyfold-batch --help`.
#pragma once

#include <string>

namespace polyfold {

std::string batchHelp();

} // namespace polyfold
