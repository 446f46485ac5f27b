/*
 * Derives a mode's look of a pixmap from the application style. The input is returned as it is for
 * Normal, for a null pixmap, or when there is no application.
 */
#include "ui/IconModePixmap.h"

#include <QApplication>
#include <QStyle>
#include <QStyleOption>

QPixmap IconModePixmap(const QPixmap &normal, QIcon::Mode mode)
{
    if (mode == QIcon::Normal || normal.isNull() || !qApp)
        return normal;
    QStyleOption option;
    option.palette = QApplication::palette();
    return QApplication::style()->generatedIconPixmap(mode, normal, &option);
}
