// An application with its own settings file and recorded error messages,
// plus small helpers to reach its windows and menus.
#pragma once

#include "app/gui/CChildFrame.h"
#include "app/gui/CPolyfoldApp.h"
#include "app/gui/CPolyfoldView.h"
#include "app/gui/DocumentShell.h"
#include "tests/app_core/DocumentFakes.h"

#include <QAction>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace polyfold::gui::testing {

using polyfold::testing::FakeDialogs;
using polyfold::testing::FakeFiles;

class AppFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Settings file of this test's application.
    QString settingsPath() const;
    // A fresh application on the same settings file, started with `files`.
    void restart(const QStringList& files = {});

    CMainFrame& frame() { return app->mainFrame(); }
    CChildFrame& child();
    CPolyfoldDoc& doc() { return child().shell().document(); }
    CPolyfoldView& view() { return child().view(); }

    // A closed tetrahedron in ply2 under the scratch directory.
    QString writeTetrahedron(const QString& name);
    // The menu-bar action reached by plain texts ("Edit/Smoothing/Shape").
    QAction* menuAction(const QString& plainPath);

    QTemporaryDir scratch;
    std::unique_ptr<CPolyfoldApp> app;
    QStringList errors;
};

} // namespace polyfold::gui::testing
