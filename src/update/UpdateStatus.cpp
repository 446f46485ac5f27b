/*
 * Turns the update thread's status calls into signals and appends TestKeyMark to each text when
 * the build trusts the test key. The only state is that flag and the language chosen last.
 */
#include "update/UpdateStatus.h"

#include "app/MessageCatalogue.h"

UpdateStatus::UpdateStatus(bool testKey, QObject *parent) : QObject(parent), m_testKey(testKey) {}

QString UpdateStatus::TestKeyMark()
{
    return QStringLiteral(" [test key]");
}

void UpdateStatus::Show()
{
    emit BarShown(true);
    emit TextDisplayChanged(true);
}

void UpdateStatus::SetText(const QString &text)
{
    emit TextChanged(m_testKey ? text + TestKeyMark() : text);
}

void UpdateStatus::SetCatalogueText(int index, int language)
{
    SetText(QString::fromStdU16String(GetMessageText(language, index)));
    // The mark is sent apart from the text so the receiver can rebuild the catalogue text in a
    // later language and append the same mark.
    emit CatalogueTextChanged(index, m_testKey ? TestKeyMark() : QString());
}

void UpdateStatus::SetTextDisplay(bool on)
{
    emit TextDisplayChanged(on);
}

void UpdateStatus::SetPosition(int position)
{
    emit PositionChanged(position);
}

void UpdateStatus::SetWaitCursor(bool on)
{
    emit WaitCursorChanged(on);
}

void UpdateStatus::SetLanguage(int language)
{
    m_language = language;
}

int UpdateStatus::Language(int atStart) const
{
    const int chosen = m_language;
    // -1, the starting value, means no language was chosen. The atomic lets the user-interface
    // thread set it while the update thread reads it.
    return chosen >= 0 ? chosen : atStart;
}
