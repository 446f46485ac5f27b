#pragma once

#include <QObject>
#include <QString>

#include <atomic>

// What the update thread shows on the main window's status bar. The thread only emits
// these signals; the user-interface side connects them, queued, to the bar, so no
// window is touched from the update thread.
class UpdateStatus : public QObject
{
    Q_OBJECT
public:
    // A build that trusts the test key marks every text with TestKeyMark.
    explicit UpdateStatus(bool testKey, QObject *parent = nullptr);

    // Shows the bar with its text display on.
    void Show();
    void SetText(const QString &text);
    // A catalogue text, in `language`; the window shows it in the language chosen later.
    void SetCatalogueText(int index, int language);
    void SetTextDisplay(bool on);
    void SetPosition(int position);
    void SetWaitCursor(bool on);

    // The user chose `language` while the update runs (called on the user-interface
    // thread): the update's questions and messages speak it from then on.
    void SetLanguage(int language);
    // The language chosen last, or `atStart` while none was chosen.
    int Language(int atStart) const;

    static QString TestKeyMark();

signals:
    void BarShown(bool shown);
    void TextDisplayChanged(bool on);
    void TextChanged(const QString &text);
    // Follows TextChanged when the text was catalogue text `index`; mark is what follows
    // it (TestKeyMark or nothing).
    void CatalogueTextChanged(int index, const QString &mark);
    void PositionChanged(int position);
    void WaitCursorChanged(bool on);

private:
    bool m_testKey;
    std::atomic<int> m_language{-1};
};
