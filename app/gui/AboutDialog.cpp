/*
 * Builds the box once, in the constructor, as labels beside a picture, and later reads its text
 * back out of those labels. The labels are found again by object name, so the names set while
 * building and the names looked up in lines() must agree.
 */
#include "app/gui/AboutDialog.h"

#include "app/gui/Artwork.h"
#include "app/gui/RendererInfo.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QtGlobal>

namespace polyfold::gui {

namespace {

// The project has not chosen a licence yet: no rights are granted.
constexpr const char* licenceLine = "Licence: none chosen yet (all rights reserved)";

} // namespace

AboutDialog::AboutDialog(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("About Polyfold"));
    setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
    auto* picture = new QLabel(this);
    picture->setPixmap(aboutPicture());
    auto* version = new QLabel(QStringLiteral("Polyfold Version " POLYFOLD_VERSION), this);
    version->setObjectName(QStringLiteral("version"));
    // The three texts go in with one arg() call, so a percent sign inside the renderer text is not
    // taken for another placeholder.
    auto* details = new QLabel(QStringLiteral("Qt %1\nOpenGL: %2\n%3")
                                   .arg(QString::fromLatin1(qVersion()), openGlRendererDescription(),
                                        QString::fromLatin1(licenceLine)),
                               this);
    details->setObjectName(QStringLiteral("details"));
    details->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* layout = new QGridLayout(this);
    // The picture spans both rows of column 0, and the details span columns 1 and 2 under the
    // version and OK.
    layout->addWidget(picture, 0, 0, 2, 1, Qt::AlignTop);
    layout->addWidget(version, 0, 1, Qt::AlignVCenter);
    layout->addWidget(ok, 0, 2, Qt::AlignTop);
    layout->addWidget(details, 1, 1, 1, 2, Qt::AlignTop);
    layout->setColumnStretch(1, 1);
    layout->setHorizontalSpacing(16);
}

QStringList AboutDialog::lines() const
{
    // The details label holds one string, split here at the same newlines the constructor put in.
    QStringList out{findChild<QLabel*>(QStringLiteral("version"))->text()};
    out << findChild<QLabel*>(QStringLiteral("details"))->text().split(QLatin1Char('\n'));
    return out;
}

} // namespace polyfold::gui
