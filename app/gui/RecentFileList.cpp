/*
 * Holds the list in memory and mirrors it to the settings after each change, so a new instance on
 * the same settings reads back the same files. The constructor skips empty slots.
 */
#include "app/gui/RecentFileList.h"

#include <QFileInfo>

namespace polyfold::gui {

namespace {

const QString section = QStringLiteral("Recent File List");

QString key(int i) { return section + QStringLiteral("/File%1").arg(i + 1); }

} // namespace

RecentFileList::RecentFileList(QSettings& settings) : settings_(settings)
{
    for (int i = 0; i < capacity; ++i) {
        const QString path = settings_.value(key(i)).toString();
        if (!path.isEmpty()) files_ << path;
    }
}

void RecentFileList::add(const QString& path)
{
    const QString absolute = QFileInfo(path).absoluteFilePath();
    // Removing the absolute path before prepending it keeps a reopened file from being listed
    // twice.
    files_.removeAll(absolute);
    files_.prepend(absolute);
    while (files_.size() > capacity) files_.removeLast();
    save();
}

void RecentFileList::remove(const QString& path)
{
    // The match is exact, so pass the path as files() lists it.
    files_.removeAll(path);
    save();
}

void RecentFileList::save()
{
    for (int i = 0; i < capacity; ++i) {
        // Slots past the end are cleared, or a removed file would return at the next start.
        if (i < files_.size()) settings_.setValue(key(i), files_[i]);
        else settings_.remove(key(i));
    }
    settings_.sync();
}

} // namespace polyfold::gui
