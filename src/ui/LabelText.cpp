/*
 * Language codes 1 and 2 get the full-width colon, 4 gets a no-break space and then a colon, and
 * every other code gets a plain colon.
 */
#include "ui/LabelText.h"

QString LabelText(const QString &name, int language)
{
    switch (language) {
    case 1:
    case 2:
        return name + QChar(0xFF1A);
    case 4:
        return name + QChar(0x00A0) + QLatin1Char(':');
    default:
        return name + QLatin1Char(':');
    }
}
