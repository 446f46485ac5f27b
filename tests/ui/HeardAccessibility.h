#pragma once

#include <QAccessible>

#include <vector>

class QObject;

// What a screen reader is told while one of these lives: every accessibility event the
// program sends to the platform, in order. Qt passes each event to its bridges whether or
// not a reader listens, so a test sees exactly what a reader would be sent.
class HeardAccessibility
{
public:
    HeardAccessibility();
    ~HeardAccessibility();
    HeardAccessibility(const HeardAccessibility &) = delete;
    HeardAccessibility &operator=(const HeardAccessibility &) = delete;

    void Clear() { m_events.clear(); }
    // Whether an event of this type was sent for the object, or for its part `child`
    // (-1: the object itself).
    bool Heard(const QObject *object, int child, QAccessible::Event type) const;

    // Called by the bridge.
    static void Hear(QAccessibleEvent *event);

private:
    struct Event {
        const QObject *object;
        int child;
        QAccessible::Event type;
    };
    std::vector<Event> m_events;
};
