/*
 * Draws a label's text itself, with its own font, colour and offset, over a translucent ground.
 * Each setter stores its value and then either repaints at once or schedules an update, depending
 * on its redraw argument.
 */
#include "ui/CColorLabel.h"

#include "ui/DialogUnits.h"

#include <QApplication>
#include <QPainter>
#include <QPalette>

CColorLabel::CColorLabel(QWidget *parent) : CColorLabel(QString(), parent) {}

CColorLabel::CColorLabel(const QString &text, QWidget *parent) : QLabel(text, parent)
{
    // The label keeps its own copy of the font, so the setters change that copy and not the
    // widget's font.
    m_textColor = palette().color(QPalette::ButtonText);
    m_font = font();
    // Translucent, so the page's backdrop shows through unless the label is opaque.
    setAttribute(Qt::WA_TranslucentBackground);
    setAutoFillBackground(false);
}

void CColorLabel::Redraw(bool redraw)
{
    // repaint draws now; update waits for the event loop.
    if (redraw)
        repaint();
    else
        update();
}

void CColorLabel::SetBold(bool bold, bool redraw)
{
    m_bold = bold;
    m_font.setWeight(bold ? QFont::Bold : QFont::Normal);
    Redraw(redraw);
}

void CColorLabel::SetFontFace(const QString &face, int points, bool redraw)
{
    // An empty face keeps the current family. Face names are cut to 31 characters.
    QFont font = face.isEmpty() ? m_font : QFont(face.left(31));
    const int dpi = logicalDpiY() > 0 ? logicalDpiY() : 96;
    // Points become pixels: 16 points at 96 dpi give 16*96/72, about 21 px, never less than 1.
    font.setPixelSize(qMax(1, MulDiv(points, dpi, 72)));
    // Boldness survives a change of face.
    font.setWeight(m_bold ? QFont::Bold : QFont::Normal);
    m_font = font;
    Redraw(redraw);
}

void CColorLabel::SetFontFrom(const QFont &font, bool redraw)
{
    m_font = font;
    m_font.setWeight(m_bold ? QFont::Bold : QFont::Normal);
    Redraw(redraw);
}

void CColorLabel::SetLabelColor(const QColor &color, bool redraw)
{
    m_textColor = color;
    Redraw(redraw);
}

void CColorLabel::SetTextOffset(int x, int y, bool redraw)
{
    m_offsetX = x;
    m_offsetY = y;
    Redraw(redraw);
}

void CColorLabel::ShowText(const QString &text)
{
    hide();
    setText(text);
    show();
}

QRect CColorLabel::TextRect() const
{
    // The offset shifts the whole text box: an x of 24 moves left-aligned text 24 px right, and
    // whatever passes the widget's edge is clipped.
    return rect().translated(m_offsetX, m_offsetY);
}

int CColorLabel::TextFlags() const
{
    int flags = 0;
    const Qt::Alignment align = alignment();
    // Horizontal centring wins over right alignment; anything else is drawn left-aligned.
    if (align & Qt::AlignHCenter)
        flags |= Qt::AlignHCenter;
    else if (align & Qt::AlignRight)
        flags |= Qt::AlignRight;
    else
        flags |= Qt::AlignLeft;
    // Wrapped text starts at the top; a single line is centred vertically.
    if (wordWrap())
        flags |= Qt::AlignTop | Qt::TextWordWrap;
    else
        flags |= Qt::AlignVCenter | Qt::TextSingleLine;
    return flags;
}

void CColorLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (Opaque())
        painter.fillRect(rect(), m_backgroundColor);
    painter.setFont(m_font);
    painter.setPen(m_textColor);
    painter.drawText(TextRect(), TextFlags(), text());
}
