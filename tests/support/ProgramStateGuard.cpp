/*
 * Saves program state when a test starts and restores it when the test ends. The constructor
 * copies each program-wide value, hook and installed service handle into members, then clears
 * dialog state and injected file faults. The destructor assigns every saved value back, reinstalls
 * every saved service, and clears the same state again.
 */
#include "support/ProgramStateGuard.h"

#include "archive/AppendFetchLog.h"
#include "device/RunExternalTool.h"
#include "platform/Clock.h"
#include "platform/Desktop.h"
#include "platform/DiskInterfaces.h"
#include "platform/FileIo.h"
#include "platform/FolderListing.h"
#include "platform/ScsiTransport.h"
#include "platform/Volumes.h"
#include "state/UpdateReady.h"

// Members are initialised in declaration order, so each is copied before the body's resets run.
ProgramStateGuard::ProgramStateGuard()
    : m_paths(Paths), m_settings(Settings), m_summary(Summary), m_device(Device),
      m_record(DeviceSettings), m_selectedDate(SelectedDate), m_updateReady(UpdateReady),
      m_fetchLogLastAttempt(FetchLogLastAttempt), m_externalToolLastStart(ExternalToolLastStart),
      m_shell(ShellHooks::Current()), m_presenter(DialogService::Installed()),
      m_unattended(DialogService::Unattended()), m_clock(Clock::Installed()),
      m_transport(ScsiTransport::Installed()), m_volumes(Volumes::Installed()),
      m_disks(DiskInterfaces::Installed()), m_desktop(Desktop::Installed()),
      m_log(CoreLog::Installed()), m_steps(StepWatch::Installed())
{
    // Cleared here, so a test never starts with answers or faults left by code that ran before the
    // guard.
    DialogService::Reset();
    FileIo::ClearFaults();
    FolderListing::ClearFaults();
}

ProgramStateGuard::~ProgramStateGuard()
{
    // Plain assignment overwrites anything the test changed in the globals with the copies taken
    // at construction.
    Paths = m_paths;
    Settings = m_settings;
    Summary = m_summary;
    Device = m_device;
    DeviceSettings = m_record;
    SelectedDate = m_selectedDate;
    UpdateReady = m_updateReady;
    FetchLogLastAttempt = m_fetchLogLastAttempt;
    ExternalToolLastStart = m_externalToolLastStart;
    ShellHooks::Install(m_shell);
    DialogService::Install(m_presenter);
    DialogService::SetUnattended(m_unattended);
    // Reset runs after the presenter and unattended flag are reinstalled, so the next test starts
    // with an empty dialog queue and log.
    DialogService::Reset();
    Clock::Install(m_clock);
    ScsiTransport::Install(m_transport);
    Volumes::Install(m_volumes);
    DiskInterfaces::Install(m_disks);
    Desktop::Install(m_desktop);
    CoreLog::Install(m_log);
    StepWatch::Install(m_steps);
    // Faults the test injected are dropped, so they cannot reach the next test's file access.
    FileIo::ClearFaults();
    FolderListing::ClearFaults();
}
