#pragma once

#include <QDialogButtonBox>
#include <QString>

// The words Qt's own dialogs put on a standard button ("&Yes", or "&Ja" while Qt's texts
// are German), so that the program's dialogs answer in the same words as message boxes.
QString StandardButtonText(QDialogButtonBox::StandardButton button);
