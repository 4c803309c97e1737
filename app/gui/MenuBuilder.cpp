/*
 * Builds the menu bar from a tree of entries, going down into submenus recursively. Each action
 * carries its command id, which is used both to run the command and to query its state. Every menu
 * refreshes its own actions once when built and again each time it is about to open.
 */
#include "app/gui/MenuBuilder.h"

#include "app/gui/CommandPrompts.h"

#include <QMenu>

namespace polyfold::gui {

namespace {

QAction* commandAction(QMenu& menu, const QString& text, int id, const MenuHooks& hooks)
{
    QAction* action = menu.addAction(text);
    action->setData(id);
    action->setStatusTip(promptOf(id).statusTip);
    QObject::connect(action, &QAction::triggered, &menu, [run = hooks.run, id] { run(id); });
    return action;
}

void addEntries(QMenu& menu, const std::vector<MenuEntry>& entries, const MenuHooks& hooks)
{
    for (const MenuEntry& entry : entries) {
        const QString text = QString::fromStdString(entry.text);
        if (entry.isSeparator()) {
            menu.addSeparator();
        } else if (entry.isSubmenu()) {
            addEntries(*menu.addMenu(text), entry.children, hooks);
        } else if (entry.id == CommandId::FileMruFirst && !hooks.recentFiles().isEmpty()) {
            // Recent files replace the single placeholder entry, file i getting the id
            // FileMruFirst + i; with an empty list the placeholder keeps its own text.
            const QStringList files = hooks.recentFiles();
            for (int i = 0; i < files.size(); ++i)
                commandAction(menu, recentFileText(i, files[i]), CommandId::FileMruFirst + i, hooks);
        } else {
            commandAction(menu, text, entry.id, hooks);
        }
    }
    // The hooks are captured by value because the connection outlives the caller's reference.
    QObject::connect(&menu, &QMenu::aboutToShow, &menu, [&menu, hooks] { refreshMenu(menu, hooks); });
    refreshMenu(menu, hooks);
}

} // namespace

QString recentFileText(int index, const QString& path)
{
    return QStringLiteral("&%1 %2").arg(index + 1).arg(path);
}

int commandIdOf(const QAction& action) { return action.data().toInt(); }

void buildMenus(QMenuBar& bar, const std::vector<MenuEntry>& entries, const MenuHooks& hooks)
{
    for (QAction* old : bar.actions()) {
        bar.removeAction(old);
        // Deferred deletion keeps a menu alive until control returns to the event loop, even if
        // one of its own actions led to this rebuild.
        if (QMenu* menu = old->menu()) menu->deleteLater();
    }
    for (const MenuEntry& entry : entries) {
        auto* menu = new QMenu(QString::fromStdString(entry.text), &bar);
        addEntries(*menu, entry.children, hooks);
        bar.addMenu(menu);
    }
}

void refreshMenu(QMenu& menu, const MenuHooks& hooks)
{
    for (QAction* action : menu.actions()) {
        if (action->isSeparator() || action->menu()) continue;
        const int id = commandIdOf(*action);
        // Id 0 stands for no command and is disabled without asking the hook.
        action->setEnabled(id != 0 && hooks.enabled(id));
        const std::optional<bool> checked = hooks.checked(id);
        action->setCheckable(checked.has_value());
        if (checked) action->setChecked(*checked);
    }
}

} // namespace polyfold::gui
