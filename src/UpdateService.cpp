/*
 * Starts the online update on a background thread when the main window's start-update hook fires,
 * and forwards that thread's reports to the status bar through queued Qt connections.
 * StartUpdateThread builds the shared UpdateStatus, wires it to the bar, then starts UpdateThread
 * with it. The two file-level pointers hold both objects until StopUpdateService. Stop frees them
 * only when the thread ends within three seconds, and frees the thread first, since it holds the
 * status by reference.
 */
#include "UpdateService.h"

#include "app/ShellHooks.h"
#include "ui/CMainDlg.h"
#include "ui/controls/CPercentBar.h"
#include "update/UpdateContext.h"
#include "update/UpdateStatus.h"
#include "update/UpdateThread.h"

#include <QApplication>

#include <chrono>

namespace
{

// Both live until the process ends: a thread that would not stop in time is left to end
// with the process instead of being destroyed while it runs.
UpdateStatus *Status = nullptr;
UpdateThread *Thread = nullptr;

void StartUpdateThread()
{
    // A second call while a thread exists does nothing; once StopUpdateService has cleared the
    // pointer, a call starts a fresh thread.
    if (Thread)
        return;
    const UpdateContext context = ProgramUpdateContext();
    Status = new UpdateStatus(context.TestKey);
    // Without a status bar the reports reach no one, but the thread still runs; connecting before
    // start means no early report is emitted unconnected.
    if (CPercentBar *bar = CMainDlg::OpenStatusBar())
        ConnectUpdateStatus(*Status, *bar);
    Thread = new UpdateThread(context, *Status);
    Thread->start(QThread::HighPriority);
}

} // namespace

void ConnectUpdateStatus(UpdateStatus &status, CPercentBar &bar)
{
    CPercentBar *target = &bar;
    const auto queued = Qt::QueuedConnection;
    QObject::connect(
        &status, &UpdateStatus::BarShown, target, [target](bool shown) { target->ShowBar(shown); },
        queued);
    QObject::connect(
        &status, &UpdateStatus::TextDisplayChanged, target,
        [target](bool on) { target->SetShowText(on); }, queued);
    QObject::connect(
        &status, &UpdateStatus::TextChanged, target,
        [target](const QString &text) {
            if (auto *window = qobject_cast<CMainDlg *>(target->window()))
                window->SetStatusBarCatalogueText(-1);
            target->SetWindowText(text);
        },
        queued);
    // A catalogue text speaks the language the user chooses afterwards.
    QObject::connect(
        &status, &UpdateStatus::CatalogueTextChanged, target,
        [target](int index, const QString &mark) {
            if (auto *window = qobject_cast<CMainDlg *>(target->window()))
                window->SetStatusBarCatalogueText(index, mark);
        },
        queued);
    // The update's questions and messages speak the language chosen while it runs.
    if (auto *window = qobject_cast<CMainDlg *>(target->window()))
        QObject::connect(window, &CMainDlg::LanguageChosen, &status, &UpdateStatus::SetLanguage);
    QObject::connect(
        &status, &UpdateStatus::PositionChanged, target,
        [target](int position) { target->SetPos(position); }, queued);
    QObject::connect(
        &status, &UpdateStatus::WaitCursorChanged, target,
        [](bool on) {
            // Qt keeps override cursors on a stack, so each true report needs a matching false one
            // before the normal cursor returns.
            if (on)
                QApplication::setOverrideCursor(Qt::WaitCursor);
            else
                QApplication::restoreOverrideCursor();
        },
        queued);
}

void InstallUpdateService()
{
    ShellHooks hooks = ShellHooks::Current();
    hooks.StartUpdate = StartUpdateThread;
    ShellHooks::Install(std::move(hooks));
}

void StopUpdateService()
{
    // Stop's result decides the cleanup: when the thread has not ended within three seconds, both
    // objects stay allocated.
    if (Thread && Thread->Stop(std::chrono::seconds(3))) {
        delete Thread;
        Thread = nullptr;
        delete Status;
        Status = nullptr;
    }
}
