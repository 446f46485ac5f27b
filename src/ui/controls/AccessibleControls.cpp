/*
 * Registers one accessibility factory for three of the program's widget classes, matched by their
 * class name, each getting its own interface type.
 */
#include "ui/controls/AccessibleControls.h"

#include "ui/CBitmapPageAccessible.h"
#include "ui/controls/CMonthCalendar.h"
#include "ui/controls/CMonthCalendarAccessible.h"
#include "ui/controls/CPercentBar.h"
#include "ui/controls/CPercentBarAccessible.h"

#include <QAccessible>

namespace
{

QAccessibleInterface *ControlFactory(const QString &className, QObject *object)
{
    // Non-widgets and any other class name get nullptr, so Qt looks elsewhere for an interface.
    if (!object || !object->isWidgetType())
        return nullptr;
    if (className == QLatin1String("CMonthCalendar"))
        return new CMonthCalendarAccessible(static_cast<CMonthCalendar *>(object));
    if (className == QLatin1String("CPercentBar"))
        return new CPercentBarAccessible(static_cast<CPercentBar *>(object));
    if (className == QLatin1String("CBitmapPage"))
        return new CBitmapPageAccessible(static_cast<QWidget *>(object));
    return nullptr;
}

} // namespace

void InstallAccessibleControls()
{
    // The lambda runs only when the static is first initialised, so the factory is installed once.
    static const bool installed = [] {
        QAccessible::installFactory(ControlFactory);
        return true;
    }();
    (void)installed;
}
