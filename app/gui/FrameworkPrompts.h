// Status-bar prompts and tool tips of the standard commands, in the
// "prompt\ntip" form of the classic application framework.
#pragma once

#include <QString>

namespace polyfold::gui {

struct CommandPrompt {
    QString statusTip;  // the message-pane text while the command is highlighted
    QString toolTip;    // empty when the command has none
};

// Nothing for commands without a standard prompt.
CommandPrompt promptOf(int commandId);

} // namespace polyfold::gui
