#include "ui/dialogs/CPictureMessageDlg.h"

#include "ui/DialogId.h"

#include <QLabel>

namespace
{

QFont ArialOfPoints(int points, const QWidget &widget)
{
    QFont font(QStringLiteral("Arial"));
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
    m_units = DialogUnits(arial);
    setFixedSize(m_units.X(167), m_units.Y(49));
    SetBackground(206);
    SetDrawMode(2);

    m_picture = new QLabel(this);
    SetDialogId(m_picture, PictureId);
    m_picture->setGeometry(m_units.Rect(7, 4, 45, 40));
    m_picture->setScaledContents(true);

    m_text = new QLabel(QStringLiteral("Mesage"), this);
    SetDialogId(m_text, TextId);
    m_text->setGeometry(m_units.Rect(54, 4, 106, 29));
    m_text->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_text->setWordWrap(true);
    setWindowTitle(QStringLiteral("Dialog"));
}
