/*
 * Gives each test a running application whose settings live in a temporary directory. SetUp checks
 * that directory and then goes through restart, which builds the application, sends its error
 * messages to errors and starts it. A test may call restart again to see what the settings file
 * carried over. The other helpers reach the active child window, write a small mesh to open, or
 * walk the menu bar.
 */
#include "AppFixture.h"

#include "app/core/MenuTree.h"

#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

namespace polyfold::gui::testing {

void AppFixture::SetUp()
{
    ASSERT_TRUE(scratch.isValid());
    restart();
}

void AppFixture::TearDown() { app.reset(); }

QString AppFixture::settingsPath() const { return scratch.filePath(QStringLiteral("polyfold.ini")); }

void AppFixture::restart(const QStringList& files)
{
    // The old application goes first, because assigning directly would build the new one on the
    // same settings file while the old one still lived.
    app.reset();
    app = std::make_unique<CPolyfoldApp>(std::make_unique<QSettings>(settingsPath(), QSettings::IniFormat));
    // Set before start, so that errors from opening the files are recorded too.
    frame().errorDisplay = [this](const QString& message) { errors << message; };
    app->start(files);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame()));
}

CChildFrame& AppFixture::child()
{
    CChildFrame* active = frame().activeChild();
    EXPECT_NE(active, nullptr);
    return *active;
}

QString AppFixture::writeTetrahedron(const QString& name)
{
    const QString path = scratch.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Text));
    file.write("4\n4\n0 0 0\n1 0 0\n0 1 0\n0 0 1\n3 0 2 1\n3 0 1 3\n3 0 3 2\n3 1 2 3\n");
    return path;
}

QAction* AppFixture::menuAction(const QString& plainPath)
{
    const QStringList parts = plainPath.split(QLatin1Char('/'));
    QList<QAction*> level = frame().menuBar()->actions();
    for (int i = 0; i < parts.size(); ++i) {
        QAction* found = nullptr;
        for (QAction* action : level)
            if (!action->isSeparator() &&
                QString::fromStdString(plainMenuText(action->text().toStdString())) == parts[i])
                found = action;
        if (!found) return nullptr;
        if (i + 1 == parts.size()) return found;
        // A path that goes on below an entry without a submenu gives null, like an unknown name.
        if (!found->menu()) return nullptr;
        // Opening a menu brings its entries' states up to date.
        emit found->menu()->aboutToShow();
        level = found->menu()->actions();
    }
    return nullptr;
}

} // namespace polyfold::gui::testing
