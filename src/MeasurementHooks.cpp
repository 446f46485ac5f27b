#include "MeasurementHooks.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QTimer>
#include <QWidget>

#include <chrono>

namespace
{

// Watches for the window's first paint and acts once it has been painted and flushed.
class FirstPaintWatcher : public QObject
{
public:
    FirstPaintWatcher(QWidget *window, QString stampPath, bool quit)
        : QObject(window), m_stampPath(std::move(stampPath)), m_quit(quit)
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !m_done) {
            m_done = true;
            // After this paint and the flush that follows it, not inside it.
            QTimer::singleShot(0, qApp, [path = m_stampPath, quit = m_quit] {
                if (!path.isEmpty())
                    WriteStamp(path);
                if (quit)
                    QCoreApplication::exit(0);
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    static void WriteStamp(const QString &path)
    {
        const auto now = std::chrono::steady_clock::now().time_since_epoch();
        QFile file(path);
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write(
                QByteArray::number(static_cast<qint64>(std::chrono::nanoseconds(now).count())));
    }

    QString m_stampPath;
    bool m_quit;
    bool m_done = false;
};

} // namespace

void InstallMeasurementHooks(QWidget *window)
{
    const bool quit = qEnvironmentVariableIntValue("STRIDON_QUIT_AFTER_FIRST_PAINT") != 0;
    const QString stampPath = qEnvironmentVariable("STRIDON_FIRST_PAINT_STAMP");
    if (window && (quit || !stampPath.isEmpty()))
        window->installEventFilter(new FirstPaintWatcher(window, stampPath, quit));
    bool ok = false;
    const int ms = qEnvironmentVariableIntValue("STRIDON_QUIT_AFTER_MS", &ok);
    if (ok && ms > 0)
        QTimer::singleShot(ms, qApp, [] { QCoreApplication::exit(0); });
}
