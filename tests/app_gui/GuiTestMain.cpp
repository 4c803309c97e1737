// GoogleTest with the QApplication the windows need.
#include "app/gui/CPolyfoldView.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    QSurfaceFormat::setDefaultFormat(polyfold::gui::viewSurfaceFormat());
    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
