#pragma once

#include "platform/Hotplug.h"
#include "platform/linux/LinuxDiskInterfaces.h"
#include "platform/linux/LinuxVolumes.h"

#include <QObject>
#include <QTimer>

#include <string>
#include <vector>

class QSocketNotifier;
struct udev;
struct udev_monitor;

// Device changes on Linux: a udev monitor of the block subsystem and the mount table,
// both watched through socket notifiers on the GUI thread. Bursts of events are folded
// into one look a moment later; a slow timer catches anything missed.
class LinuxHotplug : public QObject, public Hotplug
{
    Q_OBJECT
public:
    LinuxHotplug(LinuxVolumes &volumes, LinuxDiskInterfaces &disks, LinuxSources sources = {});
    ~LinuxHotplug() override;

    void Start(Handler handler) override;
    void CheckNow() override;

private:
    void OnUdev();
    void OnMountTable();

    LinuxVolumes &m_volumes;
    LinuxDiskInterfaces &m_disks;
    LinuxSources m_sources;
    udev *m_udev = nullptr;
    udev_monitor *m_monitor = nullptr;
    int m_mountFd = -1;
    QSocketNotifier *m_udevNotifier = nullptr;
    QSocketNotifier *m_mountNotifier = nullptr;
    QTimer m_settle; // folds a burst of events into one look
    QTimer m_poll;   // the slow fallback
};
