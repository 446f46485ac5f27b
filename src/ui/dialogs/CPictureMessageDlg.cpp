/*
 * Builds the fixed-size modal window that the notice and the question share. The window font is
 * Arial at the size the subclass passes. The dialog units come from that font, so every later
 * rectangle scales with it. FitToText lets subclasses grow their buttons past the design size when
 * the text needs more room.
 */
#include "ui/dialogs/CPictureMessageDlg.h"

#include "ui/CBitmapPageAccessible.h"
#include "ui/DialogId.h"

#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>

namespace
{

QFont ArialOfPoints(int points, const QWidget &widget)
{
    QFont font(QStringLiteral("Arial"));
    // Converts points to pixels at the widget's vertical DPI, falling back to 96 when none is
    // reported. For example, 16 points at 96 dpi gives 16·96/72 ≈ 21 px.
    font.setPixelSize(MulDiv(points, widget.logicalDpiY() > 0 ? widget.logicalDpiY() : 96, 72));
    return font;
}

} // namespace

CPictureMessageDlg::CPictureMessageDlg(int templateId, int fontPoints, QWidget *parent)
    : CBitmapPage(templateId, parent, Window)
{
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setModal(true);
    const QFont arial = ArialOfPoints(fontPoints, *this);
    setFont(arial);
    // The units must come from the font before setFixedSize and the control rectangles use them.
    m_units = DialogUnits(arial);
    setFixedSize(m_units.X(167), m_units.Y(49));
    SetBackground(206);
    SetDrawMode(2);

    m_picture = new QLabel(this);
    SetDialogId(m_picture, PictureId);
    m_picture->setGeometry(m_units.Rect(7, 4, 45, 40));
    m_picture->setScaledContents(true);
    // The question mark, trophy or medal only adorns the text beside it.
    CBitmapPageAccessible::MarkDecorative(m_picture);

    m_text = new QLabel(QStringLiteral("Mesage"), this);
    SetDialogId(m_text, TextId);
    m_text->setGeometry(m_units.Rect(54, 4, 106, 29));
    m_text->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_text->setWordWrap(true);
    setWindowTitle(QStringLiteral("Dialog"));
}

void CPictureMessageDlg::FitToText(QPushButton *button, bool keepRightEdge)
{
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    // The contents rectangle is measured as the style draws a default button, which may have a
    // different frame.
    if (button->isDefault())
        option.features |= QStyleOptionButton::DefaultButton;
    const QRect contents =
        button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
    // TextShowMnemonic measures "&Yes" without the ampersand.
    const QSize needed = button->fontMetrics().size(Qt::TextShowMnemonic, button->text());
    QRect place = button->geometry();
    if (const int missing = needed.width() - contents.width(); missing > 0) {
        // For example, if the text needs 60 px and the contents have 50, the left edge moves 10 px
        // left; otherwise the right edge moves 10 px right.
        if (keepRightEdge)
            place.setLeft(place.left() - missing);
        else
            place.setRight(place.right() + missing);
    }
    // Taller script (Chinese) grows the button evenly up and down.
    if (const int missing = needed.height() - contents.height(); missing > 0)
        place.adjust(0, -missing / 2, 0, missing - missing / 2);
    // An odd height surplus splits unevenly: 5 px puts 2 above and 3 below.
    button->setGeometry(place);
}
