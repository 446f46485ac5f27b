// Placeholder until the catalogue lands: every text is empty.
#include "app/MessageCatalogue.h"

#include "app/SettingsValues.h"

std::u16string GetMessageText(int index) { return GetMessageText(Settings.Language, index); }

std::u16string GetMessageText(int, int) { return {}; }
