#include "ui/controls/CPercentBarAccessible.h"

#include "ui/controls/CPercentBar.h"

namespace
{

QAccessibleInterface *PercentBarFactory(const QString &className, QObject *object)
{
    if (className == QLatin1String("CPercentBar") && object && object->isWidgetType())
        return new CPercentBarAccessible(static_cast<CPercentBar *>(object));
    return nullptr;
}

} // namespace

CPercentBarAccessible::CPercentBarAccessible(CPercentBar *bar)
    : QAccessibleWidget(bar, QAccessible::ProgressBar)
{
}

void CPercentBarAccessible::Install()
{
    static const bool installed = [] {
        QAccessible::installFactory(PercentBarFactory);
        return true;
    }();
    (void)installed;
}

CPercentBar *CPercentBarAccessible::Bar() const
{
    return static_cast<CPercentBar *>(widget());
}

void *CPercentBarAccessible::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::ValueInterface)
        return static_cast<QAccessibleValueInterface *>(this);
    return QAccessibleWidget::interface_cast(type);
}

QVariant CPercentBarAccessible::currentValue() const
{
    return Bar()->Pos();
}

QVariant CPercentBarAccessible::maximumValue() const
{
    return Bar()->Upper();
}

QVariant CPercentBarAccessible::minimumValue() const
{
    return Bar()->Lower();
}
