/*
 * Gives the coloured label a settable background colour, which paintEvent fills because Opaque
 * returns true.
 */
#include "ui/controls/CColorBkLabel.h"

CColorBkLabel::CColorBkLabel(QWidget *parent) : CColorBkLabel(QString(), parent) {}

CColorBkLabel::CColorBkLabel(const QString &text, QWidget *parent) : CColorLabel(text, parent)
{
    m_backgroundColor = palette().color(QPalette::Button);
}

void CColorBkLabel::SetBackgroundColor(const QColor &color, bool redraw)
{
    m_backgroundColor = color;
    Redraw(redraw);
}
