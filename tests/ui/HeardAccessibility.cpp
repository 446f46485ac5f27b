// The bridge is a plugin built into the test program, found by Qt as its bridges are.
#define QT_STATICPLUGIN
#include "ui/HeardAccessibility.h"

#include <QAccessibleBridgePlugin>
#include <QtPlugin>

namespace
{

// The live recorder, set by the constructor and cleared by the destructor. While none is alive,
// events are dropped; destroying any recorder clears it, even if a newer one was made.
HeardAccessibility *listening = nullptr;

class HeardBridge : public QAccessibleBridge
{
public:
    void setRootObject(QAccessibleInterface *) override {}
    void notifyAccessibilityUpdate(QAccessibleEvent *event) override
    {
        HeardAccessibility::Hear(event);
    }
};

} // namespace

class HeardBridgePlugin : public QAccessibleBridgePlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QAccessibleBridgeFactoryInterface_iid FILE "HeardAccessibility.json")
public:
    // Each call makes a new bridge, and all of them report to the same recorder.
    QAccessibleBridge *create(const QString &) override { return new HeardBridge; }
};

Q_IMPORT_PLUGIN(HeardBridgePlugin)

HeardAccessibility::HeardAccessibility()
{
    listening = this;
}

HeardAccessibility::~HeardAccessibility()
{
    listening = nullptr;
}

void HeardAccessibility::Hear(QAccessibleEvent *event)
{
    // Only the object, child and type are copied; the event itself is not kept.
    if (listening)
        listening->m_events.push_back({event->object(), event->child(), event->type()});
}

bool HeardAccessibility::Heard(const QObject *object, int child, QAccessible::Event type) const
{
    // Searches every event heard since construction or the last Clear.
    for (const Event &event : m_events) {
        if (event.object == object && event.child == child && event.type == type)
            return true;
    }
    return false;
}

#include "HeardAccessibility.moc"
