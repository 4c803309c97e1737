// Keeps every shared library loaded now mapped until the process ends.
// Mesa and libdbus keep state in their own globals and are unloaded while Qt
// or EGL shut down, before LeakSanitizer looks at the heap; pinned, their
// state stays reachable and any leak report names the library.
#pragma once

namespace polyfold::testing {

void keepLoadedLibrariesUntilExit();

} // namespace polyfold::testing
