#include "ui/dialogs/StandardButtonText.h"

#include <QPushButton>

QString StandardButtonText(QDialogButtonBox::StandardButton button)
{
    // A button box names its buttons as the platform and the loaded translations say.
    QDialogButtonBox box;
    const QPushButton *made = box.addButton(button);
    return made ? made->text() : QString();
}
