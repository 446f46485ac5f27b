/*
 * A label that paints its own text in a chosen colour, font, offset and alignment, optionally cut
 * to its width. Each setter stores its value and calls Redraw, which renews the tooltip for cut
 * text and then repaints at once or later. paintEvent combines TextRect, TextFlags, PaintFont and
 * ShownText. ShownText prefers to shorten a run of names that ShowText marked. Subclasses choose
 * an opaque fill through Opaque.
 */
#include "ui/controls/CColorLabel.h"

#include "ui/DialogUnits.h"

#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QPainter>
#include <QPalette>

CColorLabel::CColorLabel(QWidget *parent) : CColorLabel(QString(), parent) {}

CColorLabel::CColorLabel(const QString &text, QWidget *parent) : QLabel(text, parent)
{
    m_textColor = palette().color(QPalette::ButtonText);
    m_font = font();
    // Nothing is filled automatically, so only paintEvent draws, and the parent shows through
    // unless Opaque is true.
    setAttribute(Qt::WA_TranslucentBackground);
    setAutoFillBackground(false);
}

void CColorLabel::Redraw(bool redraw)
{
    // The tooltip is renewed first, because the cut text depends on the new font, offset or colour
    // state.
    RenewElidedText();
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
    // An empty face keeps the current font; a face name is cut to 31 characters.
    QFont font = face.isEmpty() ? m_font : QFont(face.left(31));
    const int dpi = logicalDpiY() > 0 ? logicalDpiY() : 96;
    // Points become pixels: 9 points at 96 dpi gives MulDiv(9, 96, 72) = 12 pixels, and never less
    // than 1.
    font.setPixelSize(qMax(1, MulDiv(points, dpi, 72)));
    // The weight is set again because a font made from a face name starts at normal weight.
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

void CColorLabel::ShowText(const QString &text, qsizetype namesFrom, qsizetype namesLength)
{
    hide();
    setText(text);
    // The range is kept only when it lies inside the text: with 20 characters, 5 and 10 are kept,
    // but 15 and 10 clear it. m_namesIn keeps the text so that a later different text disables the
    // range.
    const bool names = namesFrom >= 0 && namesLength > 0 && namesFrom + namesLength <= text.size();
    m_namesIn = names ? text : QString();
    m_namesFrom = names ? namesFrom : 0;
    m_namesLength = names ? namesLength : 0;
    // When cutting is on, assistive technology gets the whole text.
    if (m_elideToWidth)
        setAccessibleName(text);
    RenewElidedText();
    show();
}

void CColorLabel::SetElideToWidth(bool elide)
{
    m_elideToWidth = elide;
    if (elide)
        setAccessibleName(text());
    RenewElidedText();
    update();
}

QString CColorLabel::ShownText() const
{
    if (!m_elideToWidth || wordWrap())
        return text();
    // The offset text rect is clipped to the widget, so an x offset of 10 leaves 10 fewer pixels.
    const QRect room = TextRect().intersected(rect());
    const QFontMetrics metrics(PaintFont());
    if (metrics.horizontalAdvance(text()) <= room.width())
        return text();
    // Cut, it ends a little before the label's right edge.
    const int width = room.width() - 2;
    if (m_namesLength > 0 && m_namesIn == text()) {
        // The names give way first: the words around them say what happened, and in
        // some languages those come after the names.
        const QString head = text().left(m_namesFrom);
        const QString names = text().mid(m_namesFrom, m_namesLength);
        const QString tail = text().mid(m_namesFrom + m_namesLength);
        // Measured whole, as the painter draws it: the pieces need not add up exactly.
        const auto shown = [&](const QString &kept) { return head + kept + QChar(0x2026) + tail; };
        const auto fits = [&](const QString &kept) {
            return metrics.horizontalAdvance(shown(kept)) <= width;
        };
        // The names are shortened only if the head, ellipsis and tail fit with no names at all;
        // otherwise the whole text is cut at the end.
        if (fits(QString())) {
            // The longest start of the names that fits.
            qsizetype low = 0;
            qsizetype high = names.size() - 1;
            while (low < high) {
                const qsizetype middle = (low + high + 1) / 2;
                if (fits(names.left(middle)))
                    low = middle;
                else
                    high = middle - 1;
            }
            // A surrogate pair is never split, so no half character is drawn.
            if (low > 0 && names.at(low - 1).isHighSurrogate())
                --low;
            QString kept = names.left(low);
            // Names of a list stay whole where one fits: "a.dat, b.dat, …".
            const qsizetype lastWhole = kept.lastIndexOf(QStringLiteral(", "));
            // "a.dat, b.d" becomes "a.dat, " when that fits, so the ellipsis follows a whole name.
            if (lastWhole > 0 && fits(kept.left(lastWhole + 2)))
                kept.truncate(lastWhole + 2);
            return shown(kept);
        }
    }
    // Without names to shorten, the text is cut at its right end.
    return metrics.elidedText(text(), Qt::ElideRight, width);
}

void CColorLabel::RenewElidedText()
{
    if (!m_elideToWidth)
        return;
    const QString shown = ShownText();
    // The tooltip holds the full text only while it is cut, and is cleared otherwise.
    setToolTip(shown == text() ? QString() : text());
}

void CColorLabel::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    // A new width can change what is cut.
    RenewElidedText();
}

QRect CColorLabel::TextRect() const
{
    // The offset moves the whole rectangle, so a positive x pushes its right part beyond the
    // widget.
    return rect().translated(m_offsetX, m_offsetY);
}

int CColorLabel::TextFlags() const
{
    int flags = 0;
    const Qt::Alignment align = alignment();
    // Centre is checked before right; any other alignment draws left.
    if (align & Qt::AlignHCenter)
        flags |= Qt::AlignHCenter;
    else if (align & Qt::AlignRight)
        flags |= Qt::AlignRight;
    else
        flags |= Qt::AlignLeft;
    // Wrapped text sits at the top; ShownText and PaintFont then neither cut nor shrink.
    if (wordWrap())
        flags |= Qt::AlignTop | Qt::TextWordWrap;
    else
        flags |= Qt::AlignVCenter | Qt::TextSingleLine;
    return flags;
}

QFont CColorLabel::PaintFont() const
{
    if (!m_fitToWidth || wordWrap())
        return m_font;
    // Only with fitting on is the font shrunk until the text fits.
    const int available = TextRect().width() - 4; // a little air at both ends
    // Measure the font as the painter will resolve it against the widget's own font.
    QFont font = m_font.resolve(QWidget::font());
    int pixels = QFontInfo(font).pixelSize();
    for (int tries = 0; tries < 40 && pixels > 8; ++tries) {
        const int needed = QFontMetrics(font).horizontalAdvance(text());
        if (needed <= available)
            break;
        // Each step uses a proportional estimate but drops at least 1 pixel, and never goes below
        // 8. For example, 20 px needing 300 with 200 available gives min(19, 13) = 13; there are
        // at most 40 tries.
        pixels = qMax(8, qMin(pixels - 1, pixels * available / qMax(1, needed)));
        font.setPixelSize(pixels);
    }
    return font;
}

void CColorLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The plain label is not opaque; CColorBkLabel is.
    if (Opaque())
        painter.fillRect(rect(), m_backgroundColor);
    painter.setFont(PaintFont());
    painter.setPen(m_textColor);
    painter.drawText(TextRect(), TextFlags(), ShownText());
}
