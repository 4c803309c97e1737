#include "app/gui/QtFileChooser.h"

#include <QFileDialog>
#include <QStringList>

namespace polyfold::gui {

namespace {

std::optional<std::string> chosen(const QString& name)
{
    if (name.isEmpty()) return std::nullopt;
    return name.toStdString();
}

} // namespace

QString qtFileFilter(const std::string& filter)
{
    const QStringList parts = QString::fromStdString(filter).split(QLatin1Char('|'), Qt::SkipEmptyParts);
    QStringList lines;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        const QString& description = parts[i];
        const QString patterns = QString(parts[i + 1]).replace(QLatin1Char(';'), QLatin1Char(' '));
        lines << (description.endsWith(QLatin1Char(')')) ? description
                                                         : description + QStringLiteral(" (") + patterns + ')');
    }
    return lines.join(QStringLiteral(";;"));
}

std::optional<std::string> QtFileChooser::openFileName(const std::string& filter)
{
    return chosen(QFileDialog::getOpenFileName(parent_, QStringLiteral("Open"), QString(), qtFileFilter(filter)));
}

std::optional<std::string> QtFileChooser::saveFileName()
{
    return chosen(QFileDialog::getSaveFileName(parent_, QStringLiteral("Save As")));
}

} // namespace polyfold::gui
