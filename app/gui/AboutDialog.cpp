#include "app/gui/AboutDialog.h"

#include "app/gui/Artwork.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace polyfold::gui {

AboutDialog::AboutDialog(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("About Polyfold"));
    setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
    auto* picture = new QLabel(this);
    picture->setPixmap(aboutPicture());
    auto* version = new QLabel(QStringLiteral("Polyfold Version 1.0"), this);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* layout = new QGridLayout(this);
    layout->addWidget(picture, 0, 0, Qt::AlignTop);
    layout->addWidget(version, 0, 1, Qt::AlignVCenter);
    layout->addWidget(ok, 0, 2, Qt::AlignTop);
    layout->setColumnStretch(1, 1);
    layout->setHorizontalSpacing(16);
}

} // namespace polyfold::gui
