// Status-bar prompts and tool tips of every menu command, from the prompt of
// its command row: "prompt\ntip" for the standard commands, one line for
// each of the document's own commands.
#pragma once

#include <QString>

namespace polyfold::gui {

struct CommandPrompt {
    QString statusTip;  // the message-pane text while the command is highlighted
    QString toolTip;    // empty when the command has none
};

// Nothing for a command without a prompt.
CommandPrompt promptOf(int commandId);

} // namespace polyfold::gui
