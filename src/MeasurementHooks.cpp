/*
 * Reads benchmark variables once, when installed. It hooks the first-paint callback only when a
 * stamp or a quit is asked for. A separate timer on qApp can end the program after a fixed delay.
 */
#include "MeasurementHooks.h"

#include "AfterFirstPaint.h"

#include <QCoreApplication>
#include <QFile>
#include <QTimer>
#include <QWidget>

#include <chrono>

namespace
{

void WriteStamp(const QString &path)
{
    // The steady clock's time since its own epoch, written as decimal nanoseconds, so it can only
    // be compared with readings of the same clock.
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    QFile file(path);
    // A file that cannot be opened gets nothing, silently. Truncate replaces any earlier stamp.
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(QByteArray::number(static_cast<qint64>(std::chrono::nanoseconds(now).count())));
}

} // namespace

void InstallMeasurementHooks(QWidget *window)
{
    const bool quit = qEnvironmentVariableIntValue("STRIDON_QUIT_AFTER_FIRST_PAINT") != 0;
    const QString stampPath = qEnvironmentVariable("STRIDON_FIRST_PAINT_STAMP");
    if (window && (quit || !stampPath.isEmpty())) {
        // The stamp is written before the quit, so a benchmark that asks for both still gets its
        // time.
        RunAfterFirstPaint(window, [stampPath, quit] {
            if (!stampPath.isEmpty())
                WriteStamp(stampPath);
            if (quit)
                QCoreApplication::exit(0);
        });
    }
    bool ok = false;
    const int ms = qEnvironmentVariableIntValue("STRIDON_QUIT_AFTER_MS", &ok);
    // A missing, non-numeric or non-positive value sets no timer.
    if (ok && ms > 0)
        QTimer::singleShot(ms, qApp, [] { QCoreApplication::exit(0); });
}
