#include "platform/linux/LinuxDesktop.h"

#include "platform/linux/SystemLanguageName.h"

#include <QDesktopServices>
#include <QProcess>
#include <QString>
#include <QUrl>

bool LinuxDesktop::StartProgram(const std::string &path)
{
    return QProcess::startDetached(QString::fromStdString(path), {});
}

bool LinuxDesktop::OpenAddress(const std::string &address)
{
    const QUrl url(QString::fromStdString(address));
    return url.isValid() && !url.isEmpty() && QDesktopServices::openUrl(url);
}

std::string LinuxDesktop::LanguageName()
{
    return SystemLanguageName();
}
