// Status-bar prompts and tool tips of every menu command: the standard
// commands in the "prompt\ntip" form of the classic application framework,
// and one line for each of the document's own commands.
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
