// The four-entry recent-file list, kept in the application's settings
// under "Recent File List" as File1 .. File4, most recent first.
#pragma once

#include <QSettings>
#include <QStringList>

namespace polyfold::gui {

class RecentFileList {
public:
    static constexpr int capacity = 4;

    // Reads the list from `settings`, which must outlive this object.
    explicit RecentFileList(QSettings& settings);

    const QStringList& files() const { return files_; }
    // Moves `path` to the front (adding it if new), drops the oldest past
    // four entries and writes the list back.
    void add(const QString& path);
    void remove(const QString& path);

private:
    void save();

    QSettings& settings_;
    QStringList files_;
};

} // namespace polyfold::gui
