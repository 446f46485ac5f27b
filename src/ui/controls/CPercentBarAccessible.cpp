/*
 * Exposes a CPercentBar to assistive technology as a progress bar, with a value interface that
 * reads the bar's position, lower and upper bound from the widget each time it is queried.
 */
#include "ui/controls/CPercentBarAccessible.h"

#include "ui/controls/CPercentBar.h"

CPercentBarAccessible::CPercentBarAccessible(CPercentBar *bar)
    : QAccessibleWidget(bar, QAccessible::ProgressBar)
{
}

CPercentBar *CPercentBarAccessible::Bar() const
{
    return static_cast<CPercentBar *>(widget());
}

void *CPercentBarAccessible::interface_cast(QAccessible::InterfaceType type)
{
    // Only the value interface is answered here; every other interface kind is left to the widget
    // base class.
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
