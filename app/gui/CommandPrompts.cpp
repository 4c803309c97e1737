#include "app/gui/CommandPrompts.h"

#include "app/core/CommandRows.h"
#include "app/core/MenuTree.h"

namespace polyfold::gui {

CommandPrompt promptOf(int commandId)
{
    using namespace CommandId;
    // Every entry of the recent-file list shares the first one's prompt.
    const int id = commandId > FileMruFirst && commandId < FileMruFirst + 4 ? FileMruFirst : commandId;
    const CommandRow* row = commandRow(id);
    if (!row || !row->prompt) return {};
    const QString prompt = QString::fromUtf8(row->prompt);
    const qsizetype newline = prompt.indexOf(QLatin1Char('\n'));
    if (newline < 0) return {prompt, {}};
    return {prompt.left(newline), prompt.mid(newline + 1)};
}

} // namespace polyfold::gui
