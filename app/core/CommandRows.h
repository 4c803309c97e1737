// One row per command of the menus: its id, where it sits in the menu, what
// the status bar says while it is highlighted, what the document runs, the
// record its dialog shows first, and the display mode or lighting it leaves
// (its check mark). The menus, the document's command lookup, the desktop's
// prompts, the records and the check marks all read these rows.
#pragma once

#include "app/core/DisplayMode.h"
#include "render/ViewSetup.h"

#include <optional>
#include <span>

namespace polyfold {

class CPolyfoldDoc;
struct RecordTable;

// A parameter record together with its control table.
struct BoundRecord {
    const RecordTable* table = nullptr;
    void* record = nullptr;
};

struct CommandRow {
    // The menu texts from the top level down, mnemonics and accelerator text
    // included, joined by '/'; a last level "-" is a separator; null for a
    // command without a menu entry (a shortcut's).
    const char* menuPath;
    int id;              // 0 for an entry without a command
    const char* prompt;  // the status tip, then "\n" and the tool tip where there is one; null: none
    void (CPolyfoldDoc::*run)();  // null when the document has no operation for it
    BoundRecord (*record)(CPolyfoldDoc&);
    std::optional<DisplayMode> mode;
    std::optional<LightingMode> lighting;
};

// The rows of a document window's menus, in menu order.
std::span<const CommandRow> documentCommandRows();
// The rows of the main window's menus with no document open.
std::span<const CommandRow> mainMenuRows();
// The document row of a command id; null when there is none.
const CommandRow* commandRow(int id);

// The display mode a Visualization or EXPERIMET command sets; nothing for
// other commands.
std::optional<DisplayMode> displayModeOfCommand(int commandId);
// The lighting a "Ligthing" command sets; nothing for other commands.
std::optional<LightingMode> lightingModeOfCommand(int commandId);

} // namespace polyfold
