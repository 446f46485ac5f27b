/*
 * Runs one update pass: read the address, check the server, then either announce the newer version
 * when the program cannot replace itself, or ask, download and report it. UpdateThread holds its
 * own copy of the context and runs RunUpdate on its own thread. Stop asks it to end through Qt's
 * interruption flag, which the waits in the transfers poll. Every path returns 0; the outcome
 * shows only on the status bar, in dialogs and in UpdateReady.
 */
#include "update/UpdateThread.h"

#include "app/AddedTexts.h"
#include "app/DialogService.h"
#include "app/MessageCatalogue.h"
#include "app/Msg.h"
#include "app/WorkPaths.h"
#include "state/AppConstants.h"
#include "state/UpdateReady.h"
#include "update/CUpdateChecker.h"
#include "update/DownloadNewVersion.h"
#include "update/UpdateAddress.h"
#include "update/UpdateHttpMaker.h"
#include "update/UpdateStatus.h"
#include "updater/UpdateFiles.h"
#include "updater/checks/ReadFileVersion.h"

#include <memory>

namespace
{

// Each char becomes one UTF-16 unit unchanged, so the text is expected to be ASCII.
std::u16string Widen(std::string_view text)
{
    return std::u16string(text.begin(), text.end());
}

} // namespace

int RunUpdate(const UpdateContext &context, UpdateStatus &status)
{
    // Without an address nothing is asked of the network, not even a name lookup.
    const QString address = ReadUpdateAddress(context.SettingsPath);
    if (address.isEmpty())
        return 0;

    // Made only once an address exists, so a start without one never asks for the network code.
    const std::unique_ptr<UpdateHttp> http = UpdateHttpMaker::Make(context.Network);
    CUpdateChecker checker(context, status, *http);
    if (context.Route != NewVersionRoute::Download) {
        // The program cannot replace its own file (the package manager owns it, or the
        // user may not write it): the new version comes another way. The status bar keeps
        // saying what the check found.
        const AddedText notice = context.Route == NewVersionRoute::PackageManager
                                     ? AddedText::NewerVersionFromPackageManager
                                     : AddedText::NewerVersionToReinstall;
        // The check always runs and records its stamps; the message appears only when it finds a
        // newer build and AutoConfirm is 0.
        if (checker.CheckNewVersion(address) && context.AutoConfirm == 0)
            DialogService::Message(GetAddedText(status.Language(context.Language), notice),
                                   Widen(ProgramName), MessageOkOnly | MessageIconInformation);
        status.SetTextDisplay(true);
        return 0;
    }
    // A nonzero ForceUpgrade downloads even when the server's build is not newer or the check
    // failed.
    if (!checker.CheckNewVersion(address) && context.ForceUpgrade == 0) {
        status.SetTextDisplay(true);
        return 0;
    }
    // A stop asked for during the check ends here, before the bar is shown or a question asked.
    if (QThread::currentThread()->isInterruptionRequested())
        return 0;

    status.Show();
    status.SetText(QStringLiteral("Download New Version"));
    // ForceUpgrade or AutoConfirm skips the question; any answer but Yes ends without downloading.
    if (context.ForceUpgrade == 0 && context.AutoConfirm == 0) {
        const int language = status.Language(context.Language);
        const Answer answer =
            DialogService::Question(GetMessageText(language, Msg::Upgrade),
                                    GetMessageText(language, Msg::NewVersionQuestion));
        if (answer != Answer::Yes)
            return 0;
    }

    const DownloadResult download = DownloadNewVersion(context, status, *http, address);
    if (download.End != DownloadEnd::Ready)
        return 0;

    uint32_t mostSignificant = 0, leastSignificant = 0;
    ReadFileVersion(WorkFile(context.WorkFolder, DownloadFileName()), mostSignificant,
                    leastSignificant);
    status.SetText(QStringLiteral("New Ver %1.%2.%3.%4 (%5)")
                       .arg(mostSignificant >> 16)
                       .arg(mostSignificant & 0xFFFF)
                       .arg(leastSignificant >> 16)
                       .arg(leastSignificant & 0xFFFF)
                       .arg(download.Received));
    // Set only after the download is complete, verified and renamed.
    UpdateReady = true;

    if (context.AutoConfirm == 0)
        DialogService::Message(GetMessageText(status.Language(context.Language), Msg::ToolUpdated),
                               Widen(ProgramName), MessageOkOnly);
    return 0;
}

UpdateThread::UpdateThread(UpdateContext context, UpdateStatus &status, QObject *parent)
    : QThread(parent), m_context(std::move(context)), m_status(status)
{
    setObjectName(QStringLiteral("Update search"));
}

void UpdateThread::run()
{
    RunUpdate(m_context, m_status);
}

// wait returns false when the limit passes first, and the thread may then still be running.
bool UpdateThread::Stop(std::chrono::milliseconds limit)
{
    requestInterruption();
    return wait(QDeadlineTimer(limit.count()));
}
