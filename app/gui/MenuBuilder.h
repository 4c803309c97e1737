// Turns a menu tree into Qt menus: one action per command entry, carrying
// its command id, its text as the tree gives it (mnemonic and accelerator
// text included) and its standard status tip. The recent-file entry expands
// into the recent files. Whenever a menu opens, each entry is enabled
// exactly when it has an operation.
#pragma once

#include "app/core/MenuTree.h"

#include <QAction>
#include <QMenuBar>
#include <QStringList>

#include <functional>
#include <optional>

namespace polyfold::gui {

struct MenuHooks {
    std::function<bool(int id)> enabled;
    // Checked state of a toggle entry; nothing for an ordinary entry.
    std::function<std::optional<bool>(int id)> checked;
    std::function<void(int id)> run;
    std::function<QStringList()> recentFiles;
};

// The text of recent-file entry `index` (0-based): "&1 path".
QString recentFileText(int index, const QString& path);

// The command id an action stands for, 0 for none.
int commandIdOf(const QAction& action);

// Replaces the menus of `bar` by those of `entries`.
void buildMenus(QMenuBar& bar, const std::vector<MenuEntry>& entries, const MenuHooks& hooks);

// Brings the enabled and checked states of a menu's own entries up to date.
void refreshMenu(QMenu& menu, const MenuHooks& hooks);

} // namespace polyfold::gui
