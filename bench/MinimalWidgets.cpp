// The yardstick for the program's start-up: the smallest Qt Widgets program that opens
// a window, ended the same way as the program (STRIDON_QUIT_AFTER_FIRST_PAINT).
// Run by bench_StartupAndIdle; on its own it just shows a label.
#include <QApplication>
#include <QLabel>

#include "MeasurementHooks.h"

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QLabel window(QStringLiteral("Hello"));
    window.resize(680, 460);
    InstallMeasurementHooks(&window);
    window.show();
    return app.exec();
}
