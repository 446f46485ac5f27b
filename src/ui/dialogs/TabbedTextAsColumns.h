#pragma once

#include <QString>

// A message whose lines hold tab-separated parts ("Model:\tQ7E") as rich text in which
// those parts line up in columns, however wide the longest label is; a tab stop of the
// plain label would push a long label's value one stop further than the others. A text
// without a tab comes back unchanged, to be shown as plain text.
QString TabbedTextAsColumns(const QString &text);
