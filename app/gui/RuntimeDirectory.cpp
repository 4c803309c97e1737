/*
 * Finds or makes a folder private to the user and publishes it through the environment, returning
 * early at the first check that fails.
 */
#include "app/gui/RuntimeDirectory.h"

#include <cstdlib>
#include <filesystem>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

namespace polyfold::gui {

void ensureRuntimeDirectory()
{
    const char* current = std::getenv("XDG_RUNTIME_DIR");
    if (current && *current) return;
    std::error_code error;
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path(error) / ("runtime-" + std::to_string(::getuid()));
    if (error) return;
    ::mkdir(folder.c_str(), 0700);
    struct stat info {};
    // An existing folder makes mkdir fail, so this check decides instead; lstat does not follow
    // links, so a symbolic link is turned down.
    if (::lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::getuid()) return;
    if ((info.st_mode & 0777) != 0700 && ::chmod(folder.c_str(), 0700) != 0) return;
    ::setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
}

} // namespace polyfold::gui
