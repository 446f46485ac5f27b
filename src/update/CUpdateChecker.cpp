/*
 * Checks whether a newer build is offered. It reads the running program's build stamp, fetches the
 * head of the file at the given address and looks for a build stamp there. It then records both
 * stamps in the settings file and reports true only when the server's is greater and is not the
 * build the updater refused. The status window shows each step's text, with a wait cursor from the
 * connection on.
 */
#include "update/CUpdateChecker.h"

#include "app/Msg.h"
#include "app/ProfileFile.h"
#include "app/SettingsSchema.h"
#include "update/UpdateHttp.h"
#include "update/UpdateStatus.h"
#include "updater/RefusedBuild.h"
#include "updater/checks/ReadBuildStamp.h"

#include <cstdio>
#include <ctime>

namespace
{

// The wait cursor, from the start of the check to its end.
class WaitCursor
{
public:
    // The destructor switches the cursor back, so every return after construction restores it,
    // early failures included.
    explicit WaitCursor(UpdateStatus &status) : m_status(status) { m_status.SetWaitCursor(true); }
    ~WaitCursor() { m_status.SetWaitCursor(false); }
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;

private:
    UpdateStatus &m_status;
};

} // namespace

CUpdateChecker::CUpdateChecker(const UpdateContext &context, UpdateStatus &status, UpdateHttp &http)
    : m_context(context), m_status(status), m_http(http)
{
}

std::string CUpdateChecker::StampText(uint32_t stamp)
{
    // Fixed English names keep the stored text the same whatever the locale.
    static constexpr const char *Days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static constexpr const char *Months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                             "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const std::time_t time = static_cast<std::time_t>(stamp);
    std::tm local{};
    localtime_r(&time, &local);
    char text[80];
    // The % 7 and % 12 keep the table indexes in range; the text holds the stamp in hex, then its
    // local time, and ends with a newline.
    std::snprintf(text, sizeof text, "0x%08X --> %s %s %02d %02d:%02d:%02d %d\n", stamp,
                  Days[local.tm_wday % 7], Months[local.tm_mon % 12], local.tm_mday, local.tm_hour,
                  local.tm_min, local.tm_sec, local.tm_year + 1900);
    return text;
}

bool CUpdateChecker::CheckNewVersion(const QString &address)
{
    uint32_t localStamp = 0;
    // Without a readable local stamp nothing is shown or written, and the result is false.
    if (!ReadBuildStamp(m_context.ProgramPath, localStamp))
        return false;

    m_status.Show();
    m_status.SetText(QStringLiteral("Check ..."));
    const WaitCursor waiting(m_status);

    m_status.SetText(QStringLiteral("Check ... ..."));
    const UpdateHttp::Result opened = m_http.Open(address, BuildStampWindow);
    // Stopped returns with the status text left as it is; any other failure sets a short text and
    // turns the text display off.
    if (opened == UpdateHttp::Result::Stopped)
        return false;
    if (opened != UpdateHttp::Result::Ok) {
        m_status.SetText(QStringLiteral(".."));
        m_status.SetTextDisplay(false);
        return false;
    }

    m_status.SetText(QStringLiteral("Check New Version"));
    QByteArray head;
    // Only up to BuildStampWindow bytes are read, and the connection is closed before the result
    // is looked at, on every path.
    const UpdateHttp::Result read = m_http.ReadUpTo(head, BuildStampWindow);
    m_http.Close();
    if (read == UpdateHttp::Result::Stopped)
        return false;
    if (read != UpdateHttp::Result::Ok) {
        m_status.SetText(QStringLiteral("."));
        m_status.SetTextDisplay(false);
        return false;
    }
    const std::optional<uint32_t> serverStamp =
        FindBuildStamp(std::string_view(head.constData(), static_cast<std::size_t>(head.size())));
    // No header signature: not newer, and nothing recorded.
    if (!serverStamp)
        return false;

    m_status.SetText(QStringLiteral("Check Signature"));
    ProfileFile settings(m_context.SettingsPath);
    // Both stamps are written before the comparison, so the settings hold them even when no update
    // is offered.
    settings.WriteString(Ini::Update, Ini::LocalStamp, " " + StampText(localStamp));
    settings.WriteString(Ini::Update, Ini::ServerStamp, StampText(*serverStamp));
    // A build the updater had to put back because it could not run here is not offered
    // again; a later one is.
    if (*serverStamp > localStamp && RefusedBuild(m_context.WorkFolder) != serverStamp) {
        m_status.SetText(QStringLiteral("New Version available"));
        return true;
    }
    // The catalogue text is shown in the language the context names.
    m_status.SetCatalogueText(Msg::NoNewVersion, m_status.Language(m_context.Language));
    return false;
}
