/*
 * Ends the program from outside settings so that start-up can be timed. One environment variable
 * quits after the window's first paint, another after a number of milliseconds, and both can be on
 * at once.
 */
#include "ui/MeasurementHooks.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace
{

class FirstPaintQuitter : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // m_done lets only the first paint count; later paints pass through untouched.
        if (event->type() == QEvent::Paint && !m_done) {
            m_done = true;
            // After this paint has finished, not inside it.
            QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
        }
        // The paint is never swallowed, so the window still draws.
        return QObject::eventFilter(watched, event);
    }

private:
    bool m_done = false;
};

} // namespace

void InstallMeasurementHooks(QWidget *window)
{
    // An unset or non-numeric variable reads as 0 and leaves the hook off. The filter is a child
    // of the window, so it goes with it.
    if (qEnvironmentVariableIntValue("STRIDON_QUIT_AFTER_FIRST_PAINT") && window)
        window->installEventFilter(new FirstPaintQuitter(window));
    bool ok = false;
    const int ms = qEnvironmentVariableIntValue("STRIDON_QUIT_AFTER_MS", &ok);
    // ok is false when the variable is unset or not a number; zero or a negative count also sets
    // no timer.
    if (ok && ms > 0)
        QTimer::singleShot(ms, qApp, [] { QCoreApplication::exit(0); });
}
