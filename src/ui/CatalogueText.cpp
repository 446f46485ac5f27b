/*
 * Converts a catalogue entry in Settings.Language from UTF-16 into a QString.
 */
#include "ui/CatalogueText.h"

#include "app/MessageCatalogue.h"
#include "state/SettingsValues.h"

QString CatalogueText(int entry)
{
    return QString::fromStdU16String(GetMessageText(Settings.Language, entry));
}
