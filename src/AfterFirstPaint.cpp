/*
 * Watches a window through an event filter whose parent is that window. On the first paint the
 * filter takes itself off, queues the work on a zero-delay timer owned by the window, and
 * schedules its own deletion. If the window goes first, the parent-child ownership takes the
 * filter, and with it the work, away.
 */
#include "AfterFirstPaint.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace
{

class FirstPaintFollower : public QObject
{
public:
    FirstPaintFollower(QWidget *window, std::function<void()> work)
        : QObject(window), m_window(window), m_work(std::move(work))
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            m_window->removeEventFilter(this);
            // After this paint and the flush that follows it, not inside it.
            QTimer::singleShot(0, m_window, std::move(m_work));
            deleteLater();
        }
        // The paint is passed on, not swallowed, so the window still draws this frame.
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget *m_window;
    std::function<void()> m_work;
};

} // namespace

void RunAfterFirstPaint(QWidget *window, std::function<void()> work)
{
    if (window && work)
        window->installEventFilter(new FirstPaintFollower(window, std::move(work)));
}
