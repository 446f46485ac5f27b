/*
 * Defines a Qt logging category for each core log area and installs a router in CoreLog. The
 * router hands each reported line to Qt under its area's category. noquote keeps Qt from wrapping
 * the text in quotes. Dialogs lines go at info level and all others as warnings.
 */
#include "CoreLogRoute.h"

#include "platform/CoreLog.h"

#include <QLoggingCategory>
#include <QString>

namespace
{

Q_LOGGING_CATEGORY(SettingsLog, "stridon.settings")
Q_LOGGING_CATEGORY(ArchiveLog, "stridon.archive")
Q_LOGGING_CATEGORY(DeviceLog, "stridon.device")
Q_LOGGING_CATEGORY(UpdateLog, "stridon.update")
Q_LOGGING_CATEGORY(DialogsLog, "stridon.dialogs")

void Route(LogArea area, const std::string &line)
{
    // Converted once, before the area decides the category.
    const QString text = QString::fromStdString(line);
    switch (area) {
    case LogArea::Settings:
        qCWarning(SettingsLog).noquote() << text;
        break;
    case LogArea::Archive:
        qCWarning(ArchiveLog).noquote() << text;
        break;
    case LogArea::Device:
        qCWarning(DeviceLog).noquote() << text;
        break;
    case LogArea::Update:
        qCWarning(UpdateLog).noquote() << text;
        break;
    case LogArea::Dialogs:
        // Not a fault: what the user would have been told had the program not been ending.
        qCInfo(DialogsLog).noquote() << text;
        break;
    }
}

} // namespace

void RouteCoreLogToQt()
{
    CoreLog::Install(Route);
}
