// GoogleTest with the QApplication the windows need.
#include "app/gui/CPolyfoldView.h"
#include "app/gui/RuntimeDirectory.h"
#include "tests/support/LoadedLibraries.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    polyfold::gui::ensureRuntimeDirectory();
    // Set before the application object exists, so that the OpenGL surfaces and contexts created
    // later start from this format.
    QSurfaceFormat::setDefaultFormat(polyfold::gui::viewSurfaceFormat());
    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    // Held back because one more call must follow the tests.
    const int result = RUN_ALL_TESTS();
    polyfold::testing::keepLoadedLibrariesUntilExit();
    return result;
}
