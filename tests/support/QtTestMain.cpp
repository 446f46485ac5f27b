// Test entry for everything that needs Qt: one QApplication on the offscreen platform,
// so widget tests run without a display.
#include "app/DialogService.h"
#include "ui/DialogUnits.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setFont(DialogUnits::DialogFont());
    // No test ever waits on a window: dialogs without a queued answer are not shown.
    DialogService::SetUnattended(true);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
