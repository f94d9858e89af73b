// The desktop tests run on the toolkit's offscreen platform, in one
// application object for the whole run, with the toolkit kept quiet and
// reaching only a session bus it was given, as the picker does.
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>

#include "platform/desktop/qt_session.h"
#include "platform/desktop/session_bus.h"

int main(int argc, char** argv)
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::setenv("XDG_RUNTIME_DIR", ZP_DESKTOP_TEST_RUNTIME, 1);
    zp::desktop::DecideSessionBus();
    zp::desktop::SilenceQt();
    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
