/*
 * Turns a text into line segments and paints them. SegmentCode maps a character to a set of
 * segment bits, Thickness and Length scale with the label's height, and StartX centres the run.
 * SegmentLines walks the text and adds one line for each lit segment, which paintEvent strokes
 * into an off-screen pixmap before copying it to the window. The static helpers depend only on
 * their arguments.
 */
#include "ui/controls/CSegmentLabel.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>

CSegmentLabel::CSegmentLabel(QWidget *parent) : QWidget(parent)
{
    // Every pixel of the painted area is filled in paintEvent, so Qt need not erase it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CSegmentLabel::SetText(const QString &text)
{
    m_text = text;
    update();
}

void CSegmentLabel::SetBackgroundColor(const QColor &color)
{
    // The palette is read when this is called, so a later palette change does not alter the stored
    // colour.
    m_background = color.isValid() ? color : palette().color(QPalette::Button);
    update();
}

void CSegmentLabel::SetSegmentColor(const QColor &color)
{
    m_segment = color.isValid() ? color : palette().color(QPalette::ButtonText);
    update();
}

int CSegmentLabel::SegmentCode(QChar c)
{
    // Indexed by the digit's value. Any other character except '-' and ':' gets 0, which leaves
    // its cell blank but still advances x.
    static const int digits[10] = {0xFC, 0x60, 0xDA, 0xF2, 0x66, 0xB6, 0xBE, 0xE0, 0xFE, 0xF6};
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
        return digits[c.unicode() - '0'];
    if (c == QLatin1Char('-'))
        return 0x02;
    return 0;
}

int CSegmentLabel::Thickness(int height)
{
    // Truncates, then floors at 1: height 40 gives 2, and height 10 gives 0.7, truncated to 0 and
    // raised to 1.
    return qMax(1, int(height * 0.07));
}

int CSegmentLabel::Length(int height)
{
    return qMax(1, int(height * 0.3));
}

int CSegmentLabel::StartX(int characters, int width, int height)
{
    const int t = Thickness(height);
    // Each character cell is 3t+s wide. With height 40, t=2 and s=12, so five characters need 90
    // pixels: width 100 starts at 5, and width 50 gives -20, raised to 0.
    const int s = Length(height);
    // A text wider than the label starts at its left edge instead of far outside.
    return qMax(0, (width - characters * (3 * t + s)) / 2);
}

std::vector<QLine> CSegmentLabel::SegmentLines(const QString &text, int width, int height)
{
    const int t = Thickness(height);
    const int s = Length(height);
    int x = StartX(int(text.size()), width, height);
    const int y = 1;
    std::vector<QLine> lines;
    for (QChar c : text) {
        // A colon is two short dots in a narrower cell, t+s wide.
        if (c == QLatin1Char(':')) {
            lines.emplace_back(x + 2 * t, y + s, x + 2 * t, y + s + 2);
            lines.emplace_back(x + 2 * t, y + t + 2 * s, x + 2 * t, y + t + 2 * s + 2);
            x += t + s;
            continue;
        }
        const int code = SegmentCode(c);
        if (code & 0x80)
            lines.emplace_back(x + 2 * t, y + t, x + s, y + t);
        if (code & 0x40)
            lines.emplace_back(x + t + s, y + 2 * t, x + t + s, y + 2 * t + s);
        if (code & 0x20)
            lines.emplace_back(x + t + s, y + 4 * t + s, x + t + s, y + 4 * t + 2 * s);
        if (code & 0x10)
            lines.emplace_back(x + 2 * t, y + 5 * t + 2 * s, x + s, y + 5 * t + 2 * s);
        if (code & 0x08)
            lines.emplace_back(x + t, y + 4 * t + s, x + t, y + 4 * t + 2 * s);
        if (code & 0x04)
            lines.emplace_back(x + t, y + 2 * t, x + t, y + 2 * t + s);
        if (code & 0x02)
            lines.emplace_back(x + 2 * t, y + 3 * t + s, x + s, y + 3 * t + s);
        x += 3 * t + s;
    }
    return lines;
}

void CSegmentLabel::paintEvent(QPaintEvent *event)
{
    // Draw into a picture of the area being painted, in window coordinates, and copy it
    // onto the window at the end.
    const QRect area = event->rect();
    if (area.isEmpty())
        return;
    // The pixmap is sized in device pixels so it stays sharp on scaled displays. Translating by
    // the area's corner lets the lines keep window coordinates.
    QPixmap buffer(area.size() * devicePixelRatioF());
    buffer.setDevicePixelRatio(devicePixelRatioF());
    {
        QPainter painter(&buffer);
        painter.translate(-area.topLeft());
        painter.fillRect(rect(), m_background);
        QPen pen(m_segment, Thickness(height()), Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
        painter.setPen(pen);
        for (const QLine &line : SegmentLines(m_text, width(), height()))
            painter.drawLine(line);
    }
    QPainter window(this);
    window.drawPixmap(area.topLeft(), buffer);
}
