// A private runtime folder for Qt when the session has none: without
// XDG_RUNTIME_DIR, Qt warns at start and makes one itself. Call before the
// QApplication is created.
#pragma once

namespace polyfold::gui {

// When XDG_RUNTIME_DIR is unset or empty, creates (or reuses) the folder
// "runtime-UID" in the temporary folder with mode 0700 and sets the
// variable to it. Leaves everything alone when that folder belongs to
// another user or cannot be made private.
void ensureRuntimeDirectory();

} // namespace polyfold::gui
