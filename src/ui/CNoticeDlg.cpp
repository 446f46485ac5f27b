#include "ui/CNoticeDlg.h"

#include "app/DialogService.h"
#include "app/MessageCatalogue.h"
#include "ui/DialogUnits.h"
#include "ui/LoadBitmapResource.h"

#include <QLabel>
#include <QPushButton>

CNoticeDlg::CNoticeDlg(QWidget *parent) : CBitmapPage(169, parent, Window)
{
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setModal(true);
    QFont dialogFont(QStringLiteral("Arial"));
    dialogFont.setPixelSize(MulDiv(16, logicalDpiY() > 0 ? logicalDpiY() : 96, 72));
    setFont(dialogFont);
    const DialogUnits units(dialogFont);
    setFixedSize(units.X(167), units.Y(49));
    SetBackground(206);
    SetDrawMode(2);

    m_picture = new QLabel(this);
    m_picture->setGeometry(units.Rect(7, 4, 45, 40));
    m_picture->setScaledContents(true);

    m_notice = new QLabel(QStringLiteral("Mesage"), this);
    m_notice->setGeometry(units.Rect(54, 4, 106, 29));
    m_notice->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_notice->setWordWrap(true);

    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setGeometry(units.Rect(115, 35, 45, 9));
    m_ok->setDefault(true);
    connect(m_ok, &QPushButton::clicked, this, [this] { done(AnswerOk); });
    setWindowTitle(QStringLiteral("Dialog"));
}

void CNoticeDlg::SetNotice(const QString &notice)
{
    m_notice->setText(notice);
}

void CNoticeDlg::SetPictureKind(int kind)
{
    m_kind = kind;
}

QString CNoticeDlg::Notice() const
{
    return m_notice->text();
}

void CNoticeDlg::showEvent(QShowEvent *event)
{
    setWindowTitle(QString::fromStdU16String(GetMessageText(56)));
    m_picture->setPixmap(LoadBitmapResource(PictureId()));
    m_picture->update();
    CBitmapPage::showEvent(event);
}
