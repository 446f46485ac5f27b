#pragma once

#include "app/DialogService.h"
#include "app/ShellHooks.h"
#include "app/WorkPaths.h"
#include "platform/CoreLog.h"
#include "platform/StepWatch.h"
#include "state/DeviceSettingsRecord.h"
#include "state/DeviceState.h"
#include "state/SelectedDate.h"
#include "state/SettingsValues.h"
#include "state/SummaryMissions.h"

#include <cstdint>

class Clock;
class Desktop;
class DiskInterfaces;
class ScsiTransport;
class Volumes;

// Keeps a test from leaving anything behind: it saves every program-wide value, hook
// and installed service when it is made and puts them back when it ends. Queued dialog
// answers, the dialog log and injected file faults are cleared at both ends. Declare it
// first in a fixture, so that it outlives everything the test builds.
class ProgramStateGuard
{
public:
    ProgramStateGuard();
    ~ProgramStateGuard();
    ProgramStateGuard(const ProgramStateGuard &) = delete;
    ProgramStateGuard &operator=(const ProgramStateGuard &) = delete;

private:
    WorkPaths m_paths;
    SettingsValues m_settings;
    SummaryMissions m_summary;
    DeviceState m_device;
    DeviceSettingsRecord m_record;
    CalendarTime m_selectedDate;
    bool m_updateReady;
    uint32_t m_fetchLogLastAttempt;
    uint32_t m_externalToolLastStart;
    ShellHooks m_shell;
    DialogService::Presenter m_presenter;
    bool m_unattended;
    Clock *m_clock;
    ScsiTransport *m_transport;
    Volumes *m_volumes;
    DiskInterfaces *m_disks;
    Desktop *m_desktop;
    std::function<void(LogArea, const std::string &)> m_log;
    StepWatch::Watcher m_steps;
};
