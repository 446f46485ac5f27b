#pragma once

#include "platform/Hotplug.h"
#include "platform/sim/SimVolumes.h"

#include <QFileSystemWatcher>
#include <QObject>
#include <QTimer>

#include <filesystem>
#include <string>
#include <vector>

// Plugging and unplugging in the simulator folder: a drive folder or device file that
// appears or goes. Changes are seen through file-system notifications and delivered a
// moment later, once a burst of changes has settled.
class SimHotplug : public QObject, public Hotplug
{
    Q_OBJECT
public:
    SimHotplug(std::filesystem::path folder, SimVolumes &volumes, SimDiskInterfaces &disks);

    void Start(Handler handler) override;
    void CheckNow() override;

private:
    void Watch();

    std::filesystem::path m_folder;
    SimVolumes &m_volumes;
    SimDiskInterfaces &m_disks;
    QFileSystemWatcher m_watcher;
    QTimer m_settle;
};
