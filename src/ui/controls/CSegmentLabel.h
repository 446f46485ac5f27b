#pragma once

#include <QColor>
#include <QLine>
#include <QString>
#include <QWidget>
#include <vector>

// A label that shows digits, '-' and ':' as seven-segment figures, drawn off-screen and
// copied onto the window in one step so that a running display never flickers.
class CSegmentLabel : public QWidget
{
    Q_OBJECT
public:
    explicit CSegmentLabel(QWidget *parent = nullptr);

    void SetText(const QString &text);
    // An invalid colour selects the system's button-face colour.
    void SetBackgroundColor(const QColor &color);
    // An invalid colour selects the system's button-text colour.
    void SetSegmentColor(const QColor &color);

    const QString &Text() const { return m_text; }
    QColor BackgroundColor() const { return m_background; }
    QColor SegmentColor() const { return m_segment; }

    // Segment code of a character (bit 0x80 top, 0x40 upper right, 0x20 lower right,
    // 0x10 bottom, 0x08 lower left, 0x04 upper left, 0x02 middle); 0 draws nothing.
    static int SegmentCode(QChar c);
    // Thickness and length of a segment for a label of the given height.
    static int Thickness(int height);
    static int Length(int height);
    // Left edge of the first character: the text centred, never left of 0.
    static int StartX(int characters, int width, int height);
    // Every line a paint draws, in window coordinates.
    static std::vector<QLine> SegmentLines(const QString &text, int width, int height);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text = QStringLiteral("10:07");
    QColor m_background{0, 0, 0};
    QColor m_segment{0, 255, 0};
};
