/*
 * Starts programs, opens documents and addresses, and reports languages, using Qt and the system
 * locale. StartProgram falls back to OpenDocument whenever the file is no executable regular file
 * or the detached start fails.
 */
#include "platform/linux/LinuxDesktop.h"

#include "platform/linux/SystemLanguageName.h"

#include <QDesktopServices>
#include <QProcess>
#include <QString>
#include <QUrl>

#include <filesystem>
#include <system_error>
#include <unistd.h>

bool LinuxDesktop::StartProgram(const std::string &path)
{
    std::error_code ec;
    const std::filesystem::path file(path);
    if (path.empty() || !std::filesystem::exists(file, ec))
        return false;
    // A directory exists but is no regular file, so it is opened as a document. access with X_OK
    // checks the run bit for this user.
    const bool executable =
        std::filesystem::is_regular_file(file, ec) && ::access(file.c_str(), X_OK) == 0;
    if (executable && QProcess::startDetached(QString::fromStdString(path), {}))
        return true;
    return OpenDocument(path);
}

bool LinuxDesktop::OpenDocument(const std::string &path)
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(path)));
}

bool LinuxDesktop::OpenAddress(const std::string &address)
{
    const QUrl url(QString::fromStdString(address));
    // An address that parses to an invalid or empty URL is refused before it reaches the desktop
    // handler.
    return url.isValid() && !url.isEmpty() && QDesktopServices::openUrl(url);
}

std::string LinuxDesktop::LanguageName()
{
    return SystemLanguageName();
}

std::string LinuxDesktop::UserLanguageName()
{
    return LocaleLanguageName(QLocale());
}
