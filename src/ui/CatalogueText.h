#pragma once

#include <QString>

// A catalogue entry in the program's language (Settings.Language), as the windows show
// it.
QString CatalogueText(int entry);
