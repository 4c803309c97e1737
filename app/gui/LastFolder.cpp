/*
 * Stores the last folder under one settings key, which reading and writing share.
 */
#include "app/gui/LastFolder.h"

#include <QFileInfo>

namespace polyfold::gui {

namespace {

const QString key = QStringLiteral("Settings/Last Folder");

} // namespace

QString LastFolder::folder() const { return settings_.value(key).toString(); }

void LastFolder::remember(const QString& file)
{
    settings_.setValue(key, QFileInfo(file).absolutePath());
    // Writes the change out now instead of at some later time.
    settings_.sync();
}

} // namespace polyfold::gui
