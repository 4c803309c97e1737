// What the display and lighting commands leave shown, so that their menu
// entries can carry a check mark on the current one.
#pragma once

#include "app/core/DisplayMode.h"
#include "render/ViewSetup.h"

#include <optional>

namespace polyfold {

// The display mode a Visualization or EXPERIMET command sets; nothing for
// other commands.
std::optional<DisplayMode> displayModeOfCommand(int commandId);

// The lighting a "Ligthing" command sets; nothing for other commands.
std::optional<LightingMode> lightingModeOfCommand(int commandId);

} // namespace polyfold
