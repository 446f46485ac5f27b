/*
 * A QCheckBox subclass that paints only the style's check or radio element, so whatever lies
 * behind it shows through, and that sizes itself by its kind.
 */
#include "ui/controls/CTransparentButton.h"

#include <QStyleOptionButton>
#include <QStylePainter>

CTransparentButton::CTransparentButton(const QString &text, Kind kind, QWidget *parent)
    : QCheckBox(text, parent), m_kind(kind)
{
    setAutoFillBackground(false);
    setAttribute(Qt::WA_NoSystemBackground);
    if (kind == RadioButton)
        setAutoExclusive(true);
}

QSize CTransparentButton::sizeHint() const
{
    if (m_kind == CheckBox)
        return QCheckBox::sizeHint();
    // QCheckBox's own hint measures a check indicator, so a radio button asks the style for radio
    // contents around its text.
    QStyleOptionButton option;
    initStyleOption(&option);
    const QSize text = fontMetrics().size(Qt::TextShowMnemonic, this->text());
    return style()->sizeFromContents(QStyle::CT_RadioButton, &option, text, this);
}

bool CTransparentButton::hitButton(const QPoint &pos) const
{
    // The whole button area takes the click, as a standard button's does.
    return rect().contains(pos);
}

void CTransparentButton::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    // Only the control element is drawn; no panel or background fill comes first.
    painter.drawControl(m_kind == RadioButton ? QStyle::CE_RadioButton : QStyle::CE_CheckBox,
                        option);
}
