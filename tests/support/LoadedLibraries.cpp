#include "tests/support/LoadedLibraries.h"

#include <cstddef>

#include <dlfcn.h>
#include <link.h>

namespace polyfold::testing {

void keepLoadedLibrariesUntilExit()
{
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void*) {
            // RTLD_NOLOAD finds the loaded object; RTLD_NODELETE pins it.
            if (info->dlpi_name && info->dlpi_name[0] != '\0')
                dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
}

} // namespace polyfold::testing
