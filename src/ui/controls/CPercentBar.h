#pragma once

#include <QColor>
#include <QString>
#include <QWidget>
#include <atomic>

// The program's progress bar: a filled bar, the rest in a second colour, and a text
// centred on the whole control in one colour over the bar and another over the rest.
// The text is the stored window text, or the percentage when none is stored.
//
// Every setter may be called from another thread (the update thread): the change is
// then carried out on the user-interface thread, queued in call order.
class CPercentBar : public QWidget
{
    Q_OBJECT
public:
    explicit CPercentBar(QWidget *parent = nullptr);

    void SetShowText(bool show);
    // Returns the previous position. Redraws at once only when the bar's width in pixels
    // changes.
    int SetPos(int position);
    void SetRange(int lower, int upper);
    void SetBarColor(const QColor &color);    // fill of the bar
    void SetTextColor(const QColor &color);   // text over the rest
    void SetBkColor(const QColor &color);     // fill of the rest
    void SetTextBkColor(const QColor &color); // text over the bar
    // An empty text brings the percentage back.
    void SetWindowText(const QString &text);
    // Shows or hides the bar (from any thread).
    void ShowBar(bool show);

    int Pos() const { return m_position.load(); }
    int Lower() const { return m_lower; }
    int Upper() const { return m_upper; }
    bool ShowText() const { return m_showText; }
    QString WindowText() const { return m_text; }
    // At most maxChars characters of the stored text.
    QString WindowText(int maxChars) const { return m_text.left(qMax(0, maxChars)); }
    // The text a paint draws: the stored text, or the percentage.
    QString DisplayText() const;
    // "n%" of the current fraction; empty for an empty range.
    QString Percentage() const;
    // Width of the bar in pixels for the current position and size; 0 for an empty range.
    int BarWidth() const;
    // How many times a position change redrew the bar (for tests of the redraw rule).
    int RedrawCount() const { return m_redraws; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    bool OnOtherThread() const;
    void ApplyPosition();
    // The accessible name follows what the bar shows.
    void RenewAccessibleName();

    std::atomic<int> m_position{0};
    int m_upper = 100;
    int m_lower = 0;
    QString m_text;
    bool m_showText = true;
    int m_lastBarWidth = -1;
    QColor m_barColor;
    QColor m_restColor;
    QColor m_textOverRest;
    QColor m_textOverBar;
    int m_redraws = 0;
};
