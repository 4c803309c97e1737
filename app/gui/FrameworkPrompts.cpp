/*
 * Gives the status-bar text and tool tip of the standard commands for file, window, toolbar and
 * status bar, by splitting one stored string per command id at its line break.
 */
#include "app/gui/FrameworkPrompts.h"

#include "app/core/MenuTree.h"

#include <map>

namespace polyfold::gui {

CommandPrompt promptOf(int commandId)
{
    using namespace CommandId;
    // Filled once, on the first call. The recent-file entries have no line break and so no tool
    // tip; their ids run on from FileMruFirst, one per place in the list.
    static const std::map<int, QString> prompts = {
        {FileNew, QStringLiteral("Create a new document\nNew")},
        {FileOpen, QStringLiteral("Open an existing document\nOpen")},
        {FileClose, QStringLiteral("Close the active document\nClose")},
        {FileSave, QStringLiteral("Save the active document\nSave")},
        {FileSaveAs, QStringLiteral("Save the active document with a new name\nSave As")},
        {FileMruFirst, QStringLiteral("Open this document")},
        {FileMruFirst + 1, QStringLiteral("Open this document")},
        {FileMruFirst + 2, QStringLiteral("Open this document")},
        {FileMruFirst + 3, QStringLiteral("Open this document")},
        {AppAbout, QStringLiteral("Display program information, version number and copyright\nAbout")},
        {AppExit, QStringLiteral("Quit the application; prompts to save documents\nExit")},
        {EditUndoFramework, QStringLiteral("Undo the last action\nUndo")},
        {WindowNew, QStringLiteral("Open another window for the active document\nNew Window")},
        {WindowArrange, QStringLiteral("Arrange icons at the bottom of the window\nArrange Icons")},
        {WindowCascade, QStringLiteral("Arrange windows so they overlap\nCascade Windows")},
        {WindowTile, QStringLiteral("Arrange windows as non-overlapping tiles\nTile Windows")},
        {ViewToolbar, QStringLiteral("Show or hide the toolbar\nToggle ToolBar")},
        {ViewStatusBar, QStringLiteral("Show or hide the status bar\nToggle StatusBar")},
    };
    const auto it = prompts.find(commandId);
    // Ids outside the table give two empty strings, so callers need no check beforehand.
    if (it == prompts.end()) return {};
    const qsizetype newline = it->second.indexOf(QLatin1Char('\n'));
    if (newline < 0) return {it->second, {}};
    // For "Undo the last action\nUndo" the break is at index 20: left(20) is the status tip, and
    // mid(21) starts just after the break and gives "Undo".
    return {it->second.left(newline), it->second.mid(newline + 1)};
}

} // namespace polyfold::gui
