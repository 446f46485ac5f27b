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

// Device changes on Linux: a udev monitor of the block and SCSI generic subsystems and
// the mount table, all watched through socket notifiers on the GUI thread. Bursts of
// events are folded into one look a moment later; a slow timer catches anything missed.
// A udev event is always worth a look: udev announces a node once it has set its access
// rights, which may come after the disk was first seen and refused.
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
    void OnSettled();

    LinuxVolumes &m_volumes;
    LinuxDiskInterfaces &m_disks;
    LinuxSources m_sources;
    udev *m_udev = nullptr;
    udev_monitor *m_monitor = nullptr;
    int m_mountFd = -1;
    bool m_nodesChanged = false; // a udev event came since the last look
    QSocketNotifier *m_udevNotifier = nullptr;
    QSocketNotifier *m_mountNotifier = nullptr;
    QTimer m_settle; // folds a burst of events into one look
    QTimer m_poll;   // the slow fallback
};
